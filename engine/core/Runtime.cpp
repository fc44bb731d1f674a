#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr size_t kNone = static_cast<size_t>(-1);
}

void Runtime::Track(Behaviour* b) {
  b->trackIndex_ = tracked_.size();
  tracked_.push_back(b);
}

void Runtime::Untrack(Behaviour* b) {
  if (b->trackIndex_ == kNone) return;
  tracked_[b->trackIndex_] = nullptr;
  b->trackIndex_ = kNone;
  holes_ = true;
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
    const size_t n = tracked_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = tracked_[i];
      if (b && b->isActiveAndEnabled() && b->started())
        RunGuarded(*b, Callback::FixedUpdate, [b] { b->FixedUpdate(); });
    }
    for (Subsystem* s : subsystems_) s->FixedStep();
    Time::LeaveFixedStep();
  }

  // Start runs for every new behaviour before any Update of the frame.
  size_t n = tracked_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = tracked_[i];
    if (b && b->isActiveAndEnabled() && !b->started()) b->RunStart();
  }
  n = tracked_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = tracked_[i];
    if (b && b->isActiveAndEnabled() && b->started()) RunGuarded(*b, Callback::Update, [b] { b->Update(); });
  }
  Scheduler::Tick();
  n = tracked_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = tracked_[i];
    if (b && b->isActiveAndEnabled() && b->started())
      RunGuarded(*b, Callback::LateUpdate, [b] { b->LateUpdate(); });
  }
  for (Subsystem* s : subsystems_) s->EndFrame();

  GameObject::FlushDestroyed();
  SceneManager::CompleteUnloads();
  if (holes_) Compact();
  for (Subsystem* s : subsystems_) s->AfterFrame();
}

void Runtime::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < tracked_.size(); ++r) {
    if (Behaviour* b = tracked_[r]) {
      b->trackIndex_ = w;
      tracked_[w++] = b;
    }
  }
  tracked_.resize(w);
  holes_ = false;
}

void Runtime::Quit() {
  const size_t n = tracked_.size();
  for (size_t i = 0; i < n; ++i) {
    if (Behaviour* b = tracked_[i]; b && b->awoken()) {
      RunGuarded(*b, Callback::OnApplicationQuit, [b] { b->OnApplicationQuit(); });
    }
  }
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
