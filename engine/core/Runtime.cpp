#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Stands where a removed subsystem was until the lists are compacted.
class Hole final : public Subsystem {
 public:
  void BeginFrame() override {}
  void FixedStep() override {}
  void EndFrame() override {}
  void AfterFrame() override {}
};
Hole hole;

}  // namespace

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
  Delist(b->listed_);
}

void Runtime::Enlist(Behaviour& b) {
  if (b.order_ == 0) return;  // not attached to an object: the runtime never calls it
  b.restingUpdates_ = false;  // going live again, it is asked whether it has work
  // The per-frame loops hold only started behaviours: one not started yet joins them at its Start.
  if (!b.started()) {
    starting_.Add(b);
    return;
  }
  ListCallbacks(b);
}

void Runtime::ListCallbacks(Behaviour& b) {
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
  // Only the phases whose hook it has, as far as it is known: a default learnt empty is not called.
  for (std::size_t i = 0; i < phases_.size(); ++i) {
    if (s->own_ & (1u << i)) phases_[i].Add(s);
  }
}
void Runtime::RemoveSubsystem(Subsystem* s) {
  DropSubsystem(
      s, Subsystem::kBeginFrame | Subsystem::kFixedStep | Subsystem::kEndFrame | Subsystem::kAfterFrame);
}
void Runtime::DropSubsystem(Subsystem* s, std::uint8_t phases) {
  for (std::size_t i = 0; i < phases_.size(); ++i) {
    if (phases & (1u << i)) phases_[i].Remove(s, &hole);
  }
  subsystemHoles_ = true;
  // A phase may be running: its list keeps the holes until the frame ends.
  if (frameDepth_ == 0) CompactSubsystems();
}
void Runtime::CompactSubsystems() {
  for (SubsystemList& list : phases_) list.Compact(&hole);
  subsystemHoles_ = false;
}
std::size_t Runtime::SubsystemsCalledIn(Subsystem::Hook phase) {
  return ListOf(phase).size();
}

void Subsystem::Unused(Hook which) {
  own_ = static_cast<std::uint8_t>(own_ & ~which);
  Runtime::DropSubsystem(this, which);
}

void Runtime::Frame(double realSeconds) {
  ++frameDepth_;
  Time::BeginFrame(realSeconds);
  Clock::Tick(realSeconds);
  SceneManager::CompleteLoads();
  ListOf(Subsystem::kBeginFrame).Run([](Subsystem& s) { s.BeginFrame(); });

  // Fixed steps in scaled time; a tiny epsilon keeps 0.02 + 0.02 from missing a step to rounding.
  accumulator_ += Time::deltaTimeExact();
  fixedStepsLastFrame_ = 0;
  while (accumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
    accumulator_ -= Time::kFixedDeltaTime;
    ++fixedStepsLastFrame_;
    Time::EnterFixedStep();
    // Each loop takes the behaviours attached before it began; one attached during it waits a frame.
    fixed_.ForEach(nextOrder_, [](Behaviour& b) {
      if (b.isActiveAndEnabled()) RunGuarded(b, Callback::FixedUpdate, [&b] { b.FixedUpdate(); });
    });
    ListOf(Subsystem::kFixedStep).Run([](Subsystem& s) { s.FixedStep(); });
    Time::LeaveFixedStep();
  }

  // Start runs for every new behaviour before any Update of the frame.
  starting_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.isActiveAndEnabled() && !b.started()) {
      ListCallbacks(b);  // before Start, which may switch it off or destroy it
      b.RunStart();
    }
  });
  updating_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.isActiveAndEnabled()) RunGuarded(b, Callback::Update, [&b] { b.Update(); });
  });
  Scheduler::Tick();
  late_.ForEach(nextOrder_, [](Behaviour& b) {
    if (b.isActiveAndEnabled()) RunGuarded(b, Callback::LateUpdate, [&b] { b.LateUpdate(); });
  });
  ListOf(Subsystem::kEndFrame).Run([](Subsystem& s) { s.EndFrame(); });

  GameObject::FlushDestroyed();
  SceneManager::CompleteUnloads();
  if (delisted_ || !starting_.empty()) Compact(starting_.empty() ? delisted_ : delisted_ | kStarting);
  ListOf(Subsystem::kAfterFrame).Run([](Subsystem& s) { s.AfterFrame(); });
  if (--frameDepth_ == 0 && subsystemHoles_) CompactSubsystems();
}

// Only the lists something left: an entry stops belonging only by a Delist of its list.
void Runtime::Compact(std::uint8_t lists) {
  if (lists & kStarting)
    starting_.Compact([](const Behaviour& b) { return b.isActiveAndEnabled() && !b.started(); });
  const auto liveWith = [](std::uint8_t own) {
    return [own](const Behaviour& b) { return b.isActiveAndEnabled() && (b.ownCallbacks() & own); };
  };
  if (lists & kFixed) fixed_.Compact(liveWith(Behaviour::kOwnFixedUpdate));
  if (lists & kUpdating) {
    updating_.Compact([](const Behaviour& b) {
      return b.isActiveAndEnabled() && (b.ownCallbacks() & Behaviour::kOwnUpdate) && !b.restingUpdates();
    });
  }
  if (lists & kLate) late_.Compact(liveWith(Behaviour::kOwnLateUpdate));
  // Every tracked behaviour is in it; compacted once half of it is freed, not every frame.
  if (quitting_.freed() * 2 > quitting_.size()) quitting_.Compact([](const Behaviour&) { return true; });
  delisted_ = 0;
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
  Compact(kStarting | kFixed | kUpdating | kLate);
  accumulator_ = 0;
  Time::Reset();
}

}  // namespace engine
