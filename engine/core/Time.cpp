/*
 * Advances the game clocks once per frame: 0.5 real seconds at scale 2 add 0.5 to realtime_ but,
 * capped first, 2/3 to time_.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  unscaledDeltaTime_ = realSeconds;
  realtime_ += realSeconds;
  deltaTime_ = std::min(realSeconds, kMaxFrameTime) * static_cast<double>(timeScale_);
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Reset() {
  timeScale_ = 1;
  deltaTime_ = savedDelta_ = unscaledDeltaTime_ = 0;
  time_ = realtime_ = 0;
  frameCount_ = 0;
}

}  // namespace engine
