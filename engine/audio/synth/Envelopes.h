#pragma once
// Amplitude shapes over a note's time t (seconds): as functions, and stepped per sample for long notes.
#include <algorithm>

#include "engine/audio/synth/FastMath.h"

namespace engine::synth {

// Linear attack, exponential fall with time constant `decay`.
inline float Pluck(float t, float attack, float decay) {
  // Reciprocals, not divisions: the arguments are constants at every call, so they fold away.
  if (t < attack) return t * (1.0f / attack);
  return FastExp((attack - t) * (1.0f / decay));
}

// Attack, decay to `sustain`, hold until `gate`, then release; zero after gate + release.
inline float Adsr(float t, float attack, float decay, float sustain, float gate, float release) {
  auto held = [&](float u) {
    if (u < attack) return u * (1.0f / attack);
    return sustain + (1.0f - sustain) * FastExp((attack - u) * (1.0f / decay));
  };
  if (t < gate) return held(t);
  if (t >= gate + release) return 0.0f;
  return held(gate) * (1.0f - (t - gate) * (1.0f / release));
}

// Adsr() stepped one sample at a time, for long notes: the same curve without an exp per sample.
class AdsrSteps {
 public:
  AdsrSteps(float attack, float decay, float sustain, float gate, float release)
      : attackEnd_(static_cast<int>(attack * kRate)),
        gateEnd_(static_cast<int>(gate * kRate)),
        releaseEnd_(gateEnd_ + static_cast<int>(release * kRate)),
        attackStep_(1.0f / (attack * kRate)),
        releaseStep_(1.0f / (release * kRate)),
        sustain_(sustain),
        excess_(1.0f - sustain),
        fall_(FastExp(-1.0f / (decay * kRate))) {}
  float Next() {
    float out = 0.0f;
    if (n_ >= gateEnd_) {
      if (n_ < releaseEnd_) out = released_ * (1.0f - static_cast<float>(n_ - gateEnd_) * releaseStep_);
    } else if (n_ < attackEnd_) {
      out = static_cast<float>(n_) * attackStep_;
    } else {
      out = sustain_ + excess_;
      excess_ *= fall_;
    }
    if (n_ < gateEnd_) released_ = out;
    ++n_;
    return out;
  }

 private:
  int n_ = 0;
  int attackEnd_, gateEnd_, releaseEnd_;
  float attackStep_, releaseStep_, sustain_, excess_, fall_;
  float released_ = 0.0f;
};

// An exponential fall from 1 with time constant `tau`, stepped one sample at a time.
class FallSteps {
 public:
  explicit FallSteps(float tau) : factor_(FastExp(-1.0f / (tau * kRate))) {}
  float Next() {
    const float out = value_;
    value_ *= factor_;
    return out;
  }

 private:
  float value_ = 1.0f;
  float factor_;
};

// Fades in over `in` seconds and out over the last `out` seconds of `length`: no clicks at the ends.
inline float Edges(float t, float length, float in, float out) {
  float g = 1.0f;
  if (t < in) g = t * (1.0f / in);
  if (t > length - out) g = std::min(g, std::max(0.0f, (length - t) * (1.0f / out)));
  return g;
}

}  // namespace engine::synth
