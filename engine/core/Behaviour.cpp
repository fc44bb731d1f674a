/*
 * Moves a behaviour through its life and passes its timed work to the Scheduler. Changes to the
 * enabled state come through RefreshLifecycle, which compares what should be live with `live_` and
 * runs the callbacks for the difference. The same `live_` flag decides whether Wake puts the
 * behaviour back on the runtime's lists. Delayed calls are looked up by name in the method table
 * first, so an unknown name schedules nothing.
 */
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scheduler.h"

namespace engine {

Behaviour::~Behaviour() {
  Runtime::Untrack(this);
}

Transform& Behaviour::transform() const {
  return owner_->transform();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLifecycle();
}

void Behaviour::RefreshLifecycle() {
  if (!owner_ || GameObject::LifecycleSuspended()) return;
  const bool objectActive = owner_->activeInHierarchy() && !destroyed_;
  if (objectActive && !awoken_) {
    // Set before the call, so Awake runs once even if it throws or leads back here.
    awoken_ = true;
    RunGuarded(*this, Callback::Awake, [this] { Awake(); });
  }
  // Awake may have changed the object's state; read it again.
  const bool shouldBeLive = enabled_ && owner_->activeInHierarchy() && !destroyed_;
  if (shouldBeLive && !live_) {
    // The flag changes before OnEnable: if that disables the behaviour, the nested refresh sees it
    // live and runs OnDisable.
    live_ = true;
    Runtime::Enlist(*this);
    RunGuarded(*this, Callback::OnEnable, [this] { OnEnable(); });
  } else if (!shouldBeLive && live_) {
    live_ = false;
    Runtime::Delist(listed_);
    RunGuarded(*this, Callback::OnDisable, [this] { OnDisable(); });
  }
}

void Behaviour::Unused(OwnCallback which) {
  // Clears only this callback's bit, then delists from the one list that serves it.
  own_ = static_cast<std::uint8_t>(own_ & ~which);
  Runtime::Delist(which == kOwnFixedUpdate ? Runtime::kFixed
                  : which == kOwnUpdate    ? Runtime::kUpdating
                                           : Runtime::kLate);
}

void Behaviour::RestUpdates() {
  if (restingUpdates_) return;
  restingUpdates_ = true;
  Runtime::Delist(Runtime::kUpdating);  // the Update list lets it go at the end of the frame
}

void Behaviour::Wake() {
  restingUpdates_ = false;
  // A behaviour that is not live only loses its resting flag; RefreshLifecycle enlists it when it
  // goes live.
  if (live_) Runtime::Enlist(*this);
}

void Behaviour::RunStart() {
  started_ = true;
  RunGuarded(*this, Callback::Start, [this] { Start(); });
}

const MethodEntry* Behaviour::FindMethod(std::string_view name) const {
  for (const MethodEntry& m : Methods()) {
    if (m.name == name) return &m;
  }
  const std::string message = std::string("Trying to call method ") + std::string(name) + " of " +
                              owner_->name() + ": no such method is registered";
  Log::Error(message);
  ENGINE_ASSERT(false, message + " (add it to the behaviour's method table)");
  return nullptr;
}

void Behaviour::Invoke(std::string_view method, double delay) {
  // The rate of -1 marks a single call, where InvokeRepeating passes its own rate.
  if (const MethodEntry* m = FindMethod(method)) Scheduler::Schedule(*this, *m, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, double delay, double rate) {
  if (const MethodEntry* m = FindMethod(method)) Scheduler::Schedule(*this, *m, delay, rate);
}

void Behaviour::CancelInvoke(std::string_view method) {
  if (const MethodEntry* m = FindMethod(method)) Scheduler::Cancel(*this, m);
}

void Behaviour::CancelInvoke() {
  Scheduler::Cancel(*this, nullptr);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  // An unknown name is reported like any failed lookup, then answers false.
  const MethodEntry* m = FindMethod(method);
  return m && Scheduler::IsPending(*this, m);
}

bool Behaviour::IsInvoking() const {
  return Scheduler::IsPending(*this, nullptr);
}

void Behaviour::StartCoroutine(Routine routine) {
  // Release hands over the coroutine handle, so each path from here must destroy it or give it to
  // the Scheduler.
  Routine::Handle h = routine.Release();
  if (!h) return;
  // Like a plain call, a sequence cannot start on an inactive object.
  if (!owner_ || !owner_->activeInHierarchy()) {
    h.destroy();
    return;
  }
  Scheduler::Start(*this, h);
}

void Behaviour::StopAllCoroutines() {
  Scheduler::StopRoutines(*this);
}

}  // namespace engine
