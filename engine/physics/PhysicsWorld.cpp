/*
 * Runs the fixed step over registries of bodies and colliders. Components wait in pending lists
 * until Step builds them; it then carries poses into Box2D and back out before the queued contacts
 * reach any handler. The stepping_ flag stays set through that delivery, so handlers cannot
 * replace or re-enter the world they are called from.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

template <class T>
void PhysicsWorld::AddTo(std::vector<T*>& registry, T& item) {
  if (item.registryIndex_ != static_cast<std::size_t>(-1)) return;
  item.registryIndex_ = registry.size();
  registry.push_back(&item);
}

template <class T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& registry, T& item) {
  const std::size_t i = item.registryIndex_;
  if (i == static_cast<std::size_t>(-1)) return;
  // The last item fills the gap, so removal is constant time but changes the order: taking index 1
  // from four items moves the one at 3 to 1. When the item is itself the last, the next line
  // writes its index back, so the reset to -1 has to come after it.
  registry[i] = registry.back();
  registry[i]->registryIndex_ = i;
  registry.pop_back();
  item.registryIndex_ = static_cast<std::size_t>(-1);
}

template <class T>
void PhysicsWorld::Pend(std::vector<T*>& list, T& item) {
  if (item.pending_) return;
  item.pending_ = true;
  list.push_back(&item);
}

template <class T>
void PhysicsWorld::Unpend(std::vector<T*>& list, T& item) {
  if (!item.pending_) return;
  item.pending_ = false;
  // Unlike the registries, this keeps the order of the rest, and so the order in which they are
  // built.
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

bool LayerFilter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const auto* a = reinterpret_cast<const Collider2D*>(fa->GetUserData().pointer);
  const auto* b = reinterpret_cast<const Collider2D*>(fb->GetUserData().pointer);
  // A fixture without a collider behind it has no layer to look up and collides with everything.
  if (!a || !b) return true;
  return !matrix_.Ignored(a->layer_, b->layer_);
}

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* const instance = new PhysicsWorld;
  return *instance;
}

PhysicsWorld::PhysicsWorld() {
  bodies_.reserve(256);
  colliders_.reserve(256);
  pendingBodies_.reserve(64);
  pendingColliders_.reserve(64);
  CreateWorld();
}

void PhysicsWorld::CreateWorld() {
  world_ = std::make_unique<b2World>(b2Vec2(Physics2D::kDefaultGravity.x, Physics2D::kDefaultGravity.y));
  world_->SetContactFilter(&filter_);
  world_->SetContactListener(&recorder_);
  // Nothing sleeps: the game has few bodies, nearly all of them moving, and a sleeping body would stop
  // reporting overlaps with sensors and static colliders that code moves.
  world_->SetAllowSleeping(false);
}

void PhysicsWorld::Register(Rigidbody2D& body) {
  AddTo(bodies_, body);
}
void PhysicsWorld::Unregister(Rigidbody2D& body) {
  RemoveFrom(bodies_, body);
}
void PhysicsWorld::Register(Collider2D& collider) {
  AddTo(colliders_, collider);
  Collider2D::awakeStale_ = true;
}
void PhysicsWorld::Unregister(Collider2D& collider) {
  RemoveFrom(colliders_, collider);
  Collider2D::awakeStale_ = true;
}
void PhysicsWorld::MarkPending(Rigidbody2D& body) {
  Pend(pendingBodies_, body);
}
void PhysicsWorld::MarkPending(Collider2D& collider) {
  Pend(pendingColliders_, collider);
}
void PhysicsWorld::Unpend(Rigidbody2D& body) {
  Unpend<Rigidbody2D>(pendingBodies_, body);
}
void PhysicsWorld::Unpend(Collider2D& collider) {
  Unpend<Collider2D>(pendingColliders_, collider);
}

void PhysicsWorld::BuildPending() {
  // Bodies first, so that colliders find them.
  for (std::size_t i = 0; i < pendingBodies_.size(); ++i) {
    Rigidbody2D* rb = pendingBodies_[i];
    // Cleared before activating, so that the body can be marked again from there. The loop rereads
    // the size each round, so an entry appended meanwhile is still built in this pass.
    rb->pending_ = false;
    if (rb->isActiveAndEnabled()) rb->Activate();
  }
  pendingBodies_.clear();
  for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
    Collider2D* c = pendingColliders_[i];
    c->pending_ = false;
    if (c->isActiveAndEnabled() && !c->inWorld()) c->EnterWorld();
  }
  pendingColliders_.clear();
}

void PhysicsWorld::FindNewContactsIfRequested() {
  if (!newContactsRequested_) return;
  newContactsRequested_ = false;
  // Box2D only exposes the manager as const; finding pairs outside the step is safe.
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

void PhysicsWorld::Step() {
  if (stepping_) {
    // A handler stepping the world would swap the event buffers under the delivery loop.
    Log::Error("Physics2D::Step called from inside a physics step (a contact handler?); ignored");
    return;
  }
  stepping_ = true;
  BuildPending();
  Rigidbody2D::BeforeStepAll(bodies_);
  Collider2D::BeforeStepAll(colliders_);
  // Has to follow the transform push above, or pairs would be sought at the bodies' old places.
  FindNewContactsIfRequested();
  world_->Step(kStep, kVelocityIterations, kPositionIterations);
  Rigidbody2D::AfterStepAll(bodies_);
  // Poses are written back by now, so handlers read transforms that match the contacts.
  contacts_.Dispatch();
  stepping_ = false;
}

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  if (!layers_.Set(a, b, ignore)) return;
  for (Collider2D* c : colliders_) {
    if (!c->inWorld() || (c->layer_ != a && c->layer_ != b)) continue;
    // Refilter makes Box2D ask ShouldCollide again for contacts it already holds, and puts the
    // fixture's proxies up for the new pair search requested below. The first ends pairs now
    // ignored, the second finds pairs now allowed.
    for (int i = 0; i < c->fixtureCount_; ++i) c->fixtures_[i]->Refilter();
  }
  RequestNewContacts();
}

void PhysicsWorld::RenewIfEmpty() {
  if (stepping_ || world_->GetBodyCount() > 0) return;
  // Read first, because CreateWorld destroys the old world and sets the default gravity.
  const b2Vec2 gravity = world_->GetGravity();
  CreateWorld();
  world_->SetGravity(gravity);
}

void PhysicsWorld::Reset() {
  if (stepping_) {
    Log::Error("Physics2D::Reset called from inside a physics step (a contact handler?); ignored");
    return;
  }
  // Body pointers must go before CreateWorld frees what they point to. ForgetWorld also clears a
  // body's pending_ flag; left set, it would make MarkPending below skip the body although the
  // list has been emptied.
  for (Rigidbody2D* rb : bodies_) rb->ForgetWorld();
  for (Collider2D* c : colliders_) c->ForgetWorld();
  pendingBodies_.clear();
  pendingColliders_.clear();
  contacts_.Clear();
  layers_.Clear();
  newContactsRequested_ = false;
  CreateWorld();
  // Whatever is still alive comes back at the next step.
  for (Rigidbody2D* rb : bodies_) {
    // OnDisable leaves a body registered, so disabled ones turn up here too; their own OnEnable
    // marks them later.
    if (rb->isActiveAndEnabled()) MarkPending(*rb);
  }
  for (Collider2D* c : colliders_) {
    if (c->isActiveAndEnabled()) MarkPending(*c);
  }
}

}  // namespace engine
