#pragma once
// Oscillators over a phase in [0, 1), and seeded noise.
#include <cstdint>

#include "engine/audio/synth/FastMath.h"

namespace engine::synth {

inline float MidiHz(float note) {
  return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Wraps a phase into [0, 1) after one step.
inline float Advance(float phase, float hz) {
  phase += hz * kInvRate;
  return phase >= 1.0f ? phase - Floor(phase) : phase;
}

// Band-limited edges (polyBLEP) so saws and squares do not alias into hiss at high notes.
inline float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
inline float Saw(float phase, float dt) {
  return 2.0f * phase - 1.0f - Blep(phase, dt);
}
inline float Square(float phase, float dt) {
  float shifted = phase + 0.5f;
  if (shifted >= 1.0f) shifted -= 1.0f;
  return (phase < 0.5f ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(shifted, dt);
}
// Pulse of duty `width` (0.5 is a square), without DC: narrower is thinner and brighter.
inline float Pulse(float phase, float dt, float width) {
  float shifted = phase + 1.0f - width;
  if (shifted >= 1.0f) shifted -= 1.0f;
  return (phase < width ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(shifted, dt) - (2.0f * width - 1.0f);
}
inline float Triangle(float phase) {
  return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
}

// White noise from xorshift32, in [-1, 1).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

}  // namespace engine::synth
