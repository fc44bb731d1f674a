#pragma once
// Timed sequences as C++20 coroutines: `co_await WaitForSeconds(t)` waits t seconds of scaled time,
// `co_await NextFrame()` one frame. The scheduler owns the frames once a sequence has started.
#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
};
struct NextFrame {};

class Routine {
 public:
  struct promise_type {
    ENGINE_POOLED_ALLOCATION  // a sequence's frame: one per call, reused
        double wakeAt = 0;
    long long suspendedFrame = -1;
    std::exception_ptr error;  // what escaped the last step; the scheduler reports it

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds wait);
    std::suspend_always await_transform(NextFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

}  // namespace engine
