#pragma once
// The frame loop's core: one call runs a whole frame of the live behaviours, the fixed physics steps,
// the scheduled calls and sequences, and the end-of-frame destruction and unloads. Each loop walks
// only the live behaviours that have its callback, in the order they were attached.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ActiveList.h"
#include "engine/core/SubsystemList.h"

namespace engine {

class Behaviour;
class GameObject;

// A part of the engine that takes part in the frame (physics, input, audio, drawing). Each phase
// calls the subsystems that override its hook, in the order they were added. The empty defaults
// clear their bit when called, and the runtime stops calling them: an override never calls these.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() { Unused(kBeginFrame); }
  virtual void FixedStep() { Unused(kFixedStep); }    // after the behaviours' FixedUpdate
  virtual void EndFrame() { Unused(kEndFrame); }      // after LateUpdate, before destruction
  virtual void AfterFrame() { Unused(kAfterFrame); }  // after destruction and unloads

  enum Hook : std::uint8_t { kBeginFrame = 1, kFixedStep = 2, kEndFrame = 4, kAfterFrame = 8 };
  std::uint8_t ownHooks() const { return own_; }

 private:
  friend class Runtime;
  void Unused(Hook which);
  std::uint8_t own_ = kBeginFrame | kFixedStep | kEndFrame | kAfterFrame;
};

class Runtime {
 public:
  static void Frame(double realSeconds);
  // The quit hook of every live behaviour, then everything is destroyed.
  static void Quit();
  // Destroys every object and clears all state; tests start from here.
  static void Reset();

  // A subsystem added during a phase is called from the next phase on; one removed is not called again.
  static void AddSubsystem(Subsystem* subsystem);
  static void RemoveSubsystem(Subsystem* subsystem);
  // Subsystems the given phase calls, for tests.
  static std::size_t SubsystemsCalledIn(Subsystem::Hook phase);

  // Behaviour bookkeeping, used by GameObject and Behaviour.
  static void Track(Behaviour* b);
  static void Untrack(Behaviour* b);
  static void Forget(Behaviour* b);
  // `b` went live (OnEnable is next): the loops it needs list it.
  static void Enlist(Behaviour& b);
  // Bits of Behaviour::listed_, one per loop.
  static constexpr std::uint8_t kStarting = 1, kFixed = 2, kUpdating = 4, kLate = 8, kQuitting = 16;
  // Something in these lists went out of play: they drop it at the end of the frame.
  static void Delist(std::uint8_t lists) { delisted_ = static_cast<std::uint8_t>(delisted_ | lists); }
  // Behaviours listed in the frame's loops (the start, fixed, update and late lists), for tests.
  static std::size_t ListedCount();
  static void StopCoroutinesOf(GameObject& object);
  static std::size_t FixedStepsLastFrame() { return fixedStepsLastFrame_; }
  // Scaled seconds run since the last fixed step, 0 up to one step: how far drawing is between steps.
  static double TimeSinceFixedStep() { return accumulator_; }
  // A recording's start: the steps fall where they fell when it was made.
  static void RestoreFixedStepPhase(double seconds) { accumulator_ = seconds; }

 private:
  friend class Subsystem;
  static void Compact(std::uint8_t lists);
  // A hook's bit is its phase's place in phases_.
  static SubsystemList& ListOf(Subsystem::Hook phase) {
    return phases_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(phase)))];
  }
  static void DropSubsystem(Subsystem* subsystem, std::uint8_t phases);
  static void CompactSubsystems();
  static void ListCallbacks(Behaviour& b);        // the fixed, update and late lists its class needs
  static inline ActiveList starting_{kStarting};  // live, Start not yet run
  static inline ActiveList fixed_{kFixed};
  static inline ActiveList updating_{kUpdating};
  static inline ActiveList late_{kLate};
  static inline ActiveList quitting_{kQuitting};  // every tracked one, for the quit hooks
  static inline std::uint64_t nextOrder_ = 1;
  static inline std::array<SubsystemList, 4> phases_;  // begin, fixed step, end, after
  static inline int frameDepth_ = 0;  // frames running (a call may run a whole frame, as tests do)
  static inline bool subsystemHoles_ = false;
  static inline double accumulator_ = 0;
  static inline std::size_t fixedStepsLastFrame_ = 0;
  static inline std::uint8_t delisted_ = 0;  // lists to compact at the end of the frame
};

}  // namespace engine
