#pragma once
// Float buffers the synthesiser draws into, and their conversion to the clip's 16-bit PCM.
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Dsp.h"

namespace engine::synth {

using Mono = std::vector<float>;

struct Stereo {
  explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }
  std::vector<float> left, right;
};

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

// Adds `sound` into a music loop from frame `start`, panned (-1 left .. 1 right, equal power).
// What runs past the end of the loop comes in again at its start, so the loop joins seamlessly.
void AddLooped(Stereo& out, std::size_t start, const Mono& sound, float gain, float pan);

// Adds ping-pong echoes of `bus` into `out`: left after `delay` frames, right after twice that,
// each `feedback` times the last. Computed round the loop, so echoes of the end sound at the start.
void AddLoopedEcho(Stereo& out, const Stereo& bus, std::size_t delay, float feedback, float wet);

void AddInto(Stereo& out, const Stereo& bus, float gain);

// Scaled so the loudest sample sits at `peak` (fraction of full scale), rounded to 16 bits.
AudioClip::Samples ToPcm(const Mono& signal, float peak);
AudioClip::Samples ToPcm(const Stereo& signal, float peak);  // interleaved

}  // namespace engine::synth
