#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

void Runtime::Track(Behaviour* b) {
  b->order_ = nextOrder_++;
  quitting_.Add(*b);
}

void Runtime::Untrack(Behaviour* b) {
  if (b->order_ == 0) return;
  starting_.Remove(*b);
  fixed_.Remove(*b);
  updating_.Remove(*b);
  late_.Remove(*b);
  quitting_.Remove(*b);
  b->order_ = 0;
  delisted_ = true;
}

void Runtime::Enlist(Behaviour& b) {
  if (b.order_ == 0) return;  // not attached to an object: the runtime never calls it
  b.restingUpdates_ = false;  // going live again, it is asked whether it has work
  if (!b.started()) starting_.Add(b);
  const std::uint8_t own = b.ownCallbacks();
  if (own & Behaviour::kOwnFixedUpdate) fixed_.Add(b);
  if (own & Behaviour::kOwnUpdate) updating_.Add(b);
  if (own & Behaviour::kOwnLateUpdate) late_.Add(b);
}

std::size_t Runtime::ListedCount() {
  return starting_.size() + fixed_.size() + updating_.size() + late_.size();
}

void Runtime::Forget(Behaviour* b) {
  Scheduler::Forget(*b);
}
void Runtime::StopCoroutinesOf(GameObject& object) {
  Scheduler::StopRoutinesOf(object);
}

void Runtime::AddSubsystem(Subsystem* s) {
  subsystems_.push_back(s);
}
void Runtime::RemoveSubsystem(Subsystem* s) {
  subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

void Runtime::Frame(double realSeconds) {
  Time::BeginFrame(realSeconds);
  Clock::Tick(realSeconds);
  SceneManager::CompleteLoads();
  for (Subsystem* s : subsystems_) s->BeginFrame();

  // Fixed steps in scaled time; a tiny epsilon keeps 0.02 + 0.02 from missing a step to rounding.
  accumulator_ += Time::deltaTimeExact();
  fixedStepsLastFrame_ = 0;
  while (accumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
    accumulator_ -= Time::kFixedDeltaTime;
    ++fixedStepsLastFrame_;
    Time::EnterFixedStep();
    // Each loop takes the behaviours attached before it began; one attached during it waits a frame.
    fixed_.ForEach(nextOrder_, [](Behaviour& b) {
      if (b.isActiveAndEnabled() && b.started())
        RunGuarded(b, Callback::FixedUpdate, [&b] { b.FixedUpdate(); });
    });
    for (Subsystem* s : subsystems_) s->FixedStep();
    Time::LeaveFixedStep();
  }

  // Start runs for every new behaviour before any Update of the frame.
  starting_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.isActiveAndEnabled() && !b.started()) b.RunStart();
  });
  updating_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.isActiveAndEnabled() && b.started()) RunGuarded(b, Callback::Update, [&b] { b.Update(); });
  });
  Scheduler::Tick();
  late_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.isActiveAndEnabled() && b.started()) RunGuarded(b, Callback::LateUpdate, [&b] { b.LateUpdate(); });
  });
  for (Subsystem* s : subsystems_) s->EndFrame();

  GameObject::FlushDestroyed();
  SceneManager::CompleteUnloads();
  if (delisted_ || !starting_.empty()) Compact();
  for (Subsystem* s : subsystems_) s->AfterFrame();
}

void Runtime::Compact() {
  starting_.Compact([](const Behaviour& b) { return b.isActiveAndEnabled() && !b.started(); });
  const auto liveWith = [](std::uint8_t own) {
    return [own](const Behaviour& b) { return b.isActiveAndEnabled() && (b.ownCallbacks() & own); };
  };
  fixed_.Compact(liveWith(Behaviour::kOwnFixedUpdate));
  updating_.Compact([](const Behaviour& b) {
    return b.isActiveAndEnabled() && (b.ownCallbacks() & Behaviour::kOwnUpdate) && !b.restingUpdates();
  });
  late_.Compact(liveWith(Behaviour::kOwnLateUpdate));
  // Every tracked behaviour is in it; compacted once half of it is freed, not every frame.
  if (quitting_.freed() * 2 > quitting_.size()) quitting_.Compact([](const Behaviour&) { return true; });
  delisted_ = false;
}

void Runtime::Quit() {
  quitting_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.awoken()) RunGuarded(b, Callback::OnApplicationQuit, [&b] { b.OnApplicationQuit(); });
  });
}

void Runtime::Reset() {
  Scheduler::Clear();
  SceneManager::Reset();
  std::vector<GameObject*> roots;
  GameObject::ForEach([&](GameObject& o) {
    if (!o.transform().parent()) roots.push_back(&o);
  });
  for (GameObject* o : roots) GameObject::DestroyImmediate(o);
  ObjectStore::ReuseFromFirstSlot();
  Scheduler::Clear();
  Compact();
  accumulator_ = 0;
  Time::Reset();
}

}  // namespace engine
