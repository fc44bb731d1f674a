#pragma once
// Float buffers the synthesiser draws into, and their conversion to the clip's 16-bit PCM.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Dsp.h"

namespace engine::synth {

using Mono = std::vector<float>;

inline std::size_t Frames(double seconds) {
  return static_cast<std::size_t>(seconds * static_cast<double>(kRate) + 0.5);
}

// `length` seconds of `voice(t)`, t in seconds from the start. The voice is taken by value so the
// state it carries stays in registers.
template <class F>
Mono Render(float length, F voice) {
  Mono out(Frames(length));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<float>(i) * (1.0f / kRate));
  return out;
}

// Adds `sound` times `gain` into `out` from `start` seconds, cut at the end of `out`.
void AddAt(Mono& out, float start, const Mono& sound, float gain);

// Scaled so the loudest sample sits at `peak` (fraction of full scale), rounded to 16 bits.
AudioClip::Samples ToPcm(const Mono& signal, float peak);

// The factor that puts the loudest sample `loudest` at `peak`, and one sample scaled and rounded.
inline float PcmScale(float loudest, float peak) {
  return loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
}
inline std::int16_t ToSample(float s, float scale) {
  const float v = std::clamp(s * scale, -32767.0f, 32767.0f);
  return static_cast<std::int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f);
}

}  // namespace engine::synth
