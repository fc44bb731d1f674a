#pragma once
// Delayed and repeating calls of named behaviour methods, and the running timed sequences.
// Both follow scaled time. Calls outlive a disabled behaviour or an inactive object and end when
// cancelled or when the object is destroyed; sequences end when the object is deactivated.
#include <limits>
#include <vector>

#include "engine/core/Method.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;

class Scheduler {
 public:
  static void Schedule(Behaviour& owner, const MethodEntry& method, double delay, double rate);
  static void Cancel(const Behaviour& owner, const MethodEntry* method);  // null: all of owner's
  static bool IsPending(const Behaviour& owner, const MethodEntry* method);

  static void Start(Behaviour& owner, Routine::Handle routine);
  static void StopRoutines(const Behaviour& owner);
  static void StopRoutinesOf(const GameObject& object);

  static void Forget(const Behaviour& owner);
  // Runs the calls and sequences that are due at the current scaled time.
  static void Tick();
  static size_t PendingCalls();
  static size_t RunningRoutines();
  static void Clear();

 private:
  struct Call {
    Behaviour* owner;
    ObjectId ownerId;
    const MethodEntry* method;
    double due;
    double rate;  // < 0: once
    bool cancelled;
  };
  struct Running {
    Behaviour* owner;
    ObjectId ownerId;
    Routine::Handle handle;
    bool stop;  // asked to stop while it was running; freed once it yields
  };
  template <class Pred>
  static void StopWhere(Pred pred);
  static void RunAt(size_t index);
  [[gnu::noinline]] static void RunDueCalls(double now);
  [[gnu::noinline]] static void ResumeDueRoutines(double now);
  static void Compact();
  static inline std::vector<Call> calls_;
  static inline std::vector<Running> routines_;
  static inline bool dirty_ = false;
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  // No call is due before this: at most the earliest due time, so a frame before it skips the calls.
  static inline double earliestDue_ = kNever;
  static inline Routine::Handle current_{};
};

}  // namespace engine
