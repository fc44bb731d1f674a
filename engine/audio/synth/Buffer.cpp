#include "engine/audio/synth/Buffer.h"

#include <algorithm>
#include <cstdint>
#include <numbers>

namespace engine::synth {
namespace {

float Peak(const std::vector<float>& signal) {
  float peak = 0.0f;
  for (float s : signal) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Scale(float loudest, float peak) {
  return loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
}

std::int16_t ToSample(float s, float scale) {
  const float v = std::clamp(s * scale, -32767.0f, 32767.0f);
  return static_cast<std::int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f);
}

}  // namespace

void AddAt(Mono& out, float start, const Mono& sound, float gain) {
  const std::size_t first = Frames(start);
  if (first >= out.size()) return;
  const std::size_t count = std::min(sound.size(), out.size() - first);
  float* to = out.data() + first;
  for (std::size_t i = 0; i < count; ++i) to[i] += gain * sound[i];
}

void AddLooped(Stereo& out, std::size_t start, const Mono& sound, float gain, float pan) {
  const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  const float gl = gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
  const float gr = gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
  const std::size_t n = out.frames();
  std::size_t done = 0;
  std::size_t at = start % n;
  while (done < sound.size()) {
    const std::size_t count = std::min(sound.size() - done, n - at);
    const float* from = sound.data() + done;
    float* left = out.left.data() + at;
    float* right = out.right.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
      left[i] += gl * from[i];
      right[i] += gr * from[i];
    }
    done += count;
    at = 0;
  }
}

void AddLoopedEcho(Stereo& out, const Stereo& bus, std::size_t delay, float feedback, float wet) {
  const std::size_t n = bus.frames();
  const std::size_t d = n ? delay % n : 0;
  if (d == 0) return;
  // Each step reads what was written `d` steps before (the first lap starts from silence), so a
  // ring of `d` frames gives the same sums as buffers of the whole loop.
  std::vector<float> left(d, 0.0f), right(d, 0.0f);
  OnePoleLowpass tone(3500.0f);  // each repeat a little darker, like a tape echo
  std::size_t ring = 0;
  // Two laps: the second picks up what the first lap's end feeds into the start.
  for (int lap = 0; lap < 2; ++lap) {
    std::size_t from = n - d;
    for (std::size_t i = 0; i < n; ++i) {
      const float in = 0.5f * (bus.left[from] + bus.right[from]);
      const float l = tone.Process(in + feedback * right[ring]);
      const float r = feedback * left[ring];
      left[ring] = l;
      right[ring] = r;
      if (lap == 1) {
        out.left[i] += wet * l;
        out.right[i] += wet * r;
      }
      if (++from == n) from = 0;
      if (++ring == d) ring = 0;
    }
  }
}

void AddInto(Stereo& out, const Stereo& bus, float gain) {
  for (std::size_t i = 0; i < out.frames(); ++i) {
    out.left[i] += gain * bus.left[i];
    out.right[i] += gain * bus.right[i];
  }
}

AudioClip::Samples ToPcm(const Mono& signal, float peak) {
  const float scale = Scale(Peak(signal), peak);
  AudioClip::Samples out(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) out[i] = ToSample(signal[i], scale);
  return out;
}

AudioClip::Samples ToPcm(const Stereo& signal, float peak) {
  const float scale = Scale(std::max(Peak(signal.left), Peak(signal.right)), peak);
  AudioClip::Samples out(signal.frames() * 2);
  for (std::size_t i = 0; i < signal.frames(); ++i) {
    out[2 * i] = ToSample(signal.left[i], scale);
    out[2 * i + 1] = ToSample(signal.right[i], scale);
  }
  return out;
}

}  // namespace engine::synth
