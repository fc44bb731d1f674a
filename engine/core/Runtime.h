#pragma once
// The frame loop's core: one call runs a whole frame of every tracked behaviour, the fixed physics
// steps, the scheduled calls and sequences, and the end-of-frame destruction and unloads.
#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;

// A part of the engine that takes part in the frame (physics, input, audio, drawing).
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}   // after the behaviours' FixedUpdate
  virtual void EndFrame() {}    // after LateUpdate, before destruction
  virtual void AfterFrame() {}  // after destruction and unloads
};

class Runtime {
 public:
  static void Frame(double realSeconds);
  // The quit hook of every live behaviour, then everything is destroyed.
  static void Quit();
  // Destroys every object and clears all state; tests start from here.
  static void Reset();

  static void AddSubsystem(Subsystem* subsystem);
  static void RemoveSubsystem(Subsystem* subsystem);

  // Behaviour bookkeeping, used by GameObject.
  static void Track(Behaviour* b);
  static void Untrack(Behaviour* b);
  static void Forget(Behaviour* b);
  static void StopCoroutinesOf(GameObject& object);
  static std::size_t FixedStepsLastFrame() { return fixedStepsLastFrame_; }
  // Scaled seconds run since the last fixed step, 0 up to one step: how far drawing is between steps.
  static double TimeSinceFixedStep() { return accumulator_; }
  // A recording's start: the steps fall where they fell when it was made.
  static void RestoreFixedStepPhase(double seconds) { accumulator_ = seconds; }

 private:
  static void Compact();
  static inline std::vector<Behaviour*> tracked_;
  static inline std::vector<Subsystem*> subsystems_;
  static inline double accumulator_ = 0;
  static inline std::size_t fixedStepsLastFrame_ = 0;
  static inline bool holes_ = false;
};

}  // namespace engine
