#pragma once
// Filters cheap enough to run, and sweep, on every sample.
#include "engine/audio/synth/FastMath.h"

namespace engine::synth {

class OnePoleLowpass {
 public:
  explicit OnePoleLowpass(float hz) { SetCutoff(hz); }
  void SetCutoff(float hz) { a_ = 1.0f - FastExp(-kTwoPi * hz * kInvRate); }
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

class OnePoleHighpass {
 public:
  explicit OnePoleHighpass(float hz) : low_(hz) {}
  float Process(float x) { return x - low_.Process(x); }

 private:
  OnePoleLowpass low_;
};

// Chamberlin state-variable filter: cheap enough to sweep its cutoff every sample.
// Stable for cutoffs up to about a sixth of the sample rate.
class StateVariable {
 public:
  struct Out {
    float low, band, high;
  };
  // q: 0.5 (soft) .. 10 (ringing).
  Out Process(float x, float hz, float q) {
    // 2 sin(pi hz / rate), by its series: the angle stays below 0.5.
    const float w = std::numbers::pi_v<float> * std::min(hz, 7000.0f) * kInvRate;
    const float f = 2.0f * w * (1.0f - w * w * (1.0f / 6.0f - w * w * (1.0f / 120.0f)));
    const float damp = 1.0f / q;
    low_ += f * band_;
    const float high = x - low_ - damp * band_;
    band_ += f * high;
    return {low_, band_, high};
  }

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

}  // namespace engine::synth
