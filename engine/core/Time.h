#pragma once
// Game time. `deltaTime` is the real frame time (capped at 1/3 s) times the global scale; physics
// runs at a fixed 0.02 s of scaled time, so at scale 0 nothing moves.
namespace engine {

class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Inside FixedUpdate and physics steps this is the fixed step.
  static float deltaTime() { return static_cast<float>(deltaTime_); }
  static double deltaTimeExact() { return deltaTime_; }  // the frame loop's own bookkeeping
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  static double time() { return time_; }  // scaled seconds since start
  static double realtimeSinceStartup() { return realtime_; }
  static long long frameCount() { return frameCount_; }

  // Frame loop use.
  static void BeginFrame(double realSeconds);
  static void EnterFixedStep() { savedDelta_ = deltaTime_, deltaTime_ = kFixedDeltaTime; }
  static void LeaveFixedStep() { deltaTime_ = savedDelta_; }
  static void Reset();
  // A recording's start: the clocks exactly as they were, so timers due at absolute times match.
  static void Restore(double time, double realtime, long long frameCount, float timeScale) {
    time_ = time, realtime_ = realtime, frameCount_ = frameCount;
    SetTimeScale(timeScale);
  }

 private:
  static inline float timeScale_ = 1;
  static inline double deltaTime_ = 0;
  static inline double savedDelta_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double realtime_ = 0;
  static inline long long frameCount_ = 0;
};

}  // namespace engine
