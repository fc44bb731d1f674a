/*
 * Keeps delayed calls and suspended sequences in two vectors and runs what has fallen due at each
 * Tick, calls before sequences. A wait inside a sequence writes its wake time and frame into the
 * promise, where ResumeDueRoutines reads them. Cancelling or stopping marks or empties an entry
 * and sets dirty_; Compact erases such entries after both loops, since callbacks may change the
 * vectors while an index walks them.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// A wait of 0.5 begun at scaled time 2.0 ends in the first tick at or after 2.5. The frame is
// noted too, so even a zero wait lasts until a later frame.
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
  wakeAt = Time::time() + wait.seconds;
  suspendedFrame = Time::frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wakeAt = Time::time();
  suspendedFrame = Time::frameCount();
  return {};
}

void Scheduler::Schedule(Behaviour& owner, const MethodEntry& method, double delay, double rate) {
  calls_.push_back({&owner, IdOf(&owner), &method, Time::time() + std::max(0.0, delay), rate, false});
  earliestDue_ = std::min(earliestDue_, calls_.back().due);
}

void Scheduler::Cancel(const Behaviour& owner, const MethodEntry* method) {
  for (Call& c : calls_) {
    if (c.owner == &owner && (!method || c.method == method)) c.cancelled = dirty_ = true;
  }
}

bool Scheduler::IsPending(const Behaviour& owner, const MethodEntry* method) {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == &owner && (!method || c.method == method);
  });
}

void Scheduler::Start(Behaviour& owner, Routine::Handle routine) {
  routines_.push_back({&owner, IdOf(&owner), routine, false});
  // A sequence runs at once up to its first wait, as a plain call would.
  RunAt(routines_.size() - 1);
}

template <class Pred>
void Scheduler::StopWhere(Pred pred) {
  for (Running& r : routines_) {
    // The handle is tested first, so pred, which may read through the owner, sees no freed
    // sequence.
    if (!r.handle || !pred(r)) continue;
    if (r.handle == current_) {
      r.stop = true;  // never free a frame that is executing
    } else {
      r.handle.destroy();
      r.handle = {};
    }
    dirty_ = true;
  }
}

void Scheduler::StopRoutines(const Behaviour& owner) {
  StopWhere([&](const Running& r) { return r.owner == &owner; });
}

void Scheduler::StopRoutinesOf(const GameObject& object) {
  StopWhere([&](const Running& r) { return &r.owner->gameObject() == &object; });
}

void Scheduler::RunAt(size_t index) {
  // Copied out, since the step may start another sequence and move the entries; that nested RunAt
  // puts current_ back before this step goes on.
  const Routine::Handle h = routines_[index].handle;
  const Routine::Handle previous = current_;
  current_ = h;
  h.resume();
  current_ = previous;
  Running& r = routines_[index];  // the vector may have grown meanwhile
  // A step that threw has ended its sequence; the owner hears of it like any other callback.
  if (std::exception_ptr error = std::exchange(h.promise().error, nullptr)) {
    ReportEscaped(*r.owner, r.ownerId, Callback::Coroutine, error);
  }
  if (r.stop || h.done()) {
    h.destroy();
    r.handle = {};
    r.stop = false;
    dirty_ = true;
  }
}

void Scheduler::Forget(const Behaviour& owner) {
  Cancel(owner, nullptr);
  StopRoutines(owner);
}

void Scheduler::Tick() {
  const double now = Time::time();
  if (now >= earliestDue_) RunDueCalls(now);
  if (!routines_.empty()) ResumeDueRoutines(now);
  if (dirty_) Compact();
}

void Scheduler::RunDueCalls(double now) {
  // Calls: run every due one, repeating ones as often as they fell due (exact in scaled time).
  // New calls scheduled while running wait for the next tick; they lower earliestDue_ themselves.
  earliestDue_ = kNever;
  double earliest = kNever;
  const size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    // With rate 0.1, due 1.0 and now 1.25, the call runs for 1.0, 1.1 and 1.2 and is left due at
    // 1.3. The flag is read again each pass, so a method can cancel its own repeats.
    while (!calls_[i].cancelled && calls_[i].due <= now) {
      // The id is tested before the pointer is followed, as the owner may be gone.
      if (!IsAlive(calls_[i].ownerId) || calls_[i].owner->destroyed()) {
        calls_[i].cancelled = dirty_ = true;
        break;
      }
      Behaviour* owner = calls_[i].owner;
      const MethodEntry* method = calls_[i].method;
      // Settled before the call: inside it a one-shot no longer counts as pending and can schedule
      // itself again.
      if (calls_[i].rate < 0) {
        calls_[i].cancelled = dirty_ = true;
      } else {
        // The floor keeps a rate of 0 from looping forever at one due time.
        calls_[i].due += std::max(calls_[i].rate, 1e-4);
      }
      RunGuarded(*owner, Callback::DelayedCall,
                 [&] { method->call(*owner); });  // may push to calls_: index access only
    }
    if (!calls_[i].cancelled) earliest = std::min(earliest, calls_[i].due);
  }
  // Calls added meanwhile lie beyond n and count only in earliestDue_, hence the minimum of both.
  earliestDue_ = std::min(earliestDue_, earliest);
}

void Scheduler::ResumeDueRoutines(double now) {
  const long long frame = Time::frameCount();
  const size_t m = routines_.size();
  for (size_t i = 0; i < m; ++i) {
    if (!routines_[i].handle || routines_[i].stop) continue;
    const auto& p = routines_[i].handle.promise();
    // A sequence that waits again records this frame, so it resumes at most once per frame.
    if (p.suspendedFrame < frame && p.wakeAt <= now) RunAt(i);
  }
}

void Scheduler::Compact() {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
               calls_.end());
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
      routines_.end());
  dirty_ = false;
}

size_t Scheduler::PendingCalls() {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}
size_t Scheduler::RunningRoutines() {
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return bool(r.handle); }));
}

void Scheduler::Clear() {
  for (Running& r : routines_) {
    // The vector holds bare handles; clearing it alone would leave the coroutine frames allocated.
    if (r.handle) r.handle.destroy();
  }
  routines_.clear();
  calls_.clear();
  dirty_ = false;
  earliestDue_ = kNever;
}

}  // namespace engine
