#pragma once
// The frame loop's core: one call runs a whole frame of the live behaviours, the fixed physics steps,
// the scheduled calls and sequences, and the end-of-frame destruction and unloads. Each loop walks
// only the live behaviours that have its callback, in the order they were attached.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ActiveList.h"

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

  // Behaviour bookkeeping, used by GameObject and Behaviour.
  static void Track(Behaviour* b);
  static void Untrack(Behaviour* b);
  static void Forget(Behaviour* b);
  // `b` went live (OnEnable is next): the loops it needs list it.
  static void Enlist(Behaviour& b);
  // `b` went out of play: the lists drop it at the end of the frame.
  static void Delist() { delisted_ = true; }
  // Behaviours listed in the frame's loops (the start, fixed, update and late lists), for tests.
  static std::size_t ListedCount();
  static void StopCoroutinesOf(GameObject& object);
  static std::size_t FixedStepsLastFrame() { return fixedStepsLastFrame_; }
  // Scaled seconds run since the last fixed step, 0 up to one step: how far drawing is between steps.
  static double TimeSinceFixedStep() { return accumulator_; }
  // A recording's start: the steps fall where they fell when it was made.
  static void RestoreFixedStepPhase(double seconds) { accumulator_ = seconds; }

 private:
  static void Compact();
  // Bits of Behaviour::listed_.
  static constexpr std::uint8_t kStarting = 1, kFixed = 2, kUpdating = 4, kLate = 8, kQuitting = 16;
  static inline ActiveList starting_{kStarting};  // live, Start not yet run
  static inline ActiveList fixed_{kFixed};
  static inline ActiveList updating_{kUpdating};
  static inline ActiveList late_{kLate};
  static inline ActiveList quitting_{kQuitting};  // every tracked one, for the quit hooks
  static inline std::uint64_t nextOrder_ = 1;
  static inline std::vector<Subsystem*> subsystems_;
  static inline double accumulator_ = 0;
  static inline std::size_t fixedStepsLastFrame_ = 0;
  static inline bool delisted_ = false;
};

}  // namespace engine
