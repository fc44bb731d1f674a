#pragma once
// Where the engine calls into a behaviour, an exception escaping the call ends that call only: it is
// logged with the object's and the behaviour's names and the frame goes on, as a frame-based engine
// does. The first failure of each kind of call per behaviour is logged; repeats (an Update that throws
// every frame) are not, so one fault cannot flood the log.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/ObjectId.h"

namespace engine {

class Behaviour;

enum class Callback : std::uint8_t {
  Awake,
  OnEnable,
  Start,
  Update,
  FixedUpdate,
  LateUpdate,
  OnDisable,
  OnDestroy,
  OnApplicationQuit,
  Contact,
  DelayedCall,
  Coroutine,
  Click,
};

const char* CallbackName(Callback what);

// Logs `error` as escaped from `what` of `b`, unless that kind already failed on it. `owner` is the id
// of b's object taken before the call: a behaviour destroyed by its own call is not touched.
void ReportEscaped(Behaviour& b, ObjectId owner, Callback what, const std::exception_ptr& error);

// Calls f(); never lets an exception through. Costs nothing while nothing throws.
template <class F>
void RunGuarded(Behaviour& b, Callback what, F&& f) noexcept {
  const ObjectId owner = IdOf(&b);
  try {
    std::forward<F>(f)();
  } catch (...) {
    ReportEscaped(b, owner, what, std::current_exception());
  }
}

}  // namespace engine
