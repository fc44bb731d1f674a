/*
 * Mixes short sounds into a longer float buffer and converts the finished signal to 16 bits. The
 * conversion needs the whole signal, as its peak sets the scale for every sample.
 */
#include "engine/audio/synth/Buffer.h"

#include <algorithm>
#include <cstdint>

namespace engine::synth {
namespace {

float Peak(const std::vector<float>& signal) {
  float peak = 0.0f;
  for (float s : signal) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace

void AddAt(Mono& out, float start, const Mono& sound, float gain) {
  const std::size_t first = Frames(start);
  // Also keeps the unsigned subtraction below from wrapping round.
  if (first >= out.size()) return;
  const std::size_t count = std::min(sound.size(), out.size() - first);
  float* to = out.data() + first;
  for (std::size_t i = 0; i < count; ++i) to[i] += gain * sound[i];
}

AudioClip::Samples ToPcm(const Mono& signal, float peak) {
  // A silent signal gets scale 0 and stays zero.
  const float scale = PcmScale(Peak(signal), peak);
  AudioClip::Samples out(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) out[i] = ToSample(signal[i], scale);
  return out;
}

}  // namespace engine::synth
