#include "engine/physics/ContactQueue.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

ObjectId MainObjectOf(const Collider2D& c) {
  const Rigidbody2D* rb = c.attachedRigidbody();
  return rb ? rb->gameObject().id() : c.gameObject().id();
}

bool SamePair(const ContactEvent& x, const ContactEvent& y) {
  return x.kind == y.kind && ((x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a));
}

void SendTo(GameObject& receiver, const Collision2D& c, ContactKind kind, bool begin) {
  if (!IsAlive(receiver.id()) || !receiver.activeInHierarchy()) return;
  const std::uint8_t handler = kind == ContactKind::Collision
                                   ? (begin ? Behaviour::kOwnCollisionEnter : Behaviour::kOwnCollisionExit)
                                   : (begin ? Behaviour::kOwnTriggerEnter : Behaviour::kOwnTriggerExit);
  // Handlers may add components; index, and re-read the size.
  for (std::size_t i = 0; i < receiver.components().size(); ++i) {
    Behaviour* b = receiver.components()[i].get();
    // Most of an object's behaviours have no handler for this event (an empty default does nothing).
    if (!(b->ownContacts() & handler) || !b->isActiveAndEnabled()) continue;
    RunGuarded(*b, Callback::Contact, [&] {
      if (kind == ContactKind::Collision) {
        begin ? b->OnCollisionEnter2D(c) : b->OnCollisionExit2D(c);
      } else {
        begin ? b->OnTriggerEnter2D(c) : b->OnTriggerExit2D(c);
      }
    });
  }
}

// Switched off, deactivated or destroyed (now, or its object or a parent by the end of the frame).
bool OutOfPlay(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (t->gameObject().destroyPending()) return true;
  }
  return false;
}

bool StillLive(const Collider2D& collider, std::uint32_t life) {
  return collider.life() == life && collider.isActiveAndEnabled() && !OutOfPlay(collider.gameObject());
}

}  // namespace

ContactQueue::ContactQueue() {
  pending_.reserve(256);
  delivering_.reserve(256);
  pairs_.reserve(64);
}

void ContactQueue::OnBegin(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  const ContactKind kind = fa->IsSensor() || fb->IsSensor() ? ContactKind::Trigger : ContactKind::Collision;
  if (CountPair(a, b, +1)) Record(a, b, kind, true);
}

void ContactQueue::OnEnd(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  const ContactKind kind = fa->IsSensor() || fb->IsSensor() ? ContactKind::Trigger : ContactKind::Collision;
  if (CountPair(a, b, -1)) Record(a, b, kind, false);
}

bool ContactQueue::CountPair(const Collider2D* a, const Collider2D* b, int delta) {
  if (a->shapeCount() == 1 && b->shapeCount() == 1) return true;  // one contact per pair
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    PairCount& p = pairs_[i];
    if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
      p.touching += delta;
      if (p.touching > 0) return false;
      pairs_[i] = pairs_.back();
      pairs_.pop_back();
      return true;
    }
  }
  if (delta > 0) pairs_.push_back({a, b, delta});
  return delta > 0;
}

void ContactQueue::Record(Collider2D* a, Collider2D* b, ContactKind kind, bool begin) {
  ContactEvent e;
  e.a = a;
  e.b = b;
  e.aObject = a->gameObject().id();
  e.bObject = b->gameObject().id();
  e.aMain = MainObjectOf(*a);
  e.bMain = MainObjectOf(*b);
  e.aLife = a->life();
  e.bLife = b->life();
  e.kind = kind;
  e.begin = begin;
  e.rebuilding = !begin && rebuildDepth_ > 0;
  pending_.push_back(e);
}

void ContactQueue::Forget(const Collider2D* collider) {
  for (std::size_t i = 0; i < pairs_.size();) {
    if (pairs_[i].a == collider || pairs_[i].b == collider) {
      pairs_[i] = pairs_.back();
      pairs_.pop_back();
    } else {
      ++i;
    }
  }
}

void ContactQueue::CancelRebuiltPairs() {
  const std::size_t n = delivering_.size();
  for (std::size_t i = 0; i < n; ++i) {
    ContactEvent& end = delivering_[i];
    if (!end.rebuilding || end.dropped) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      ContactEvent& again = delivering_[j];
      if (again.begin && !again.dropped && SamePair(end, again)) {
        end.dropped = again.dropped = true;
        break;
      }
    }
  }
}

void ContactQueue::Dispatch() {
  if (pending_.empty()) return;  // most steps
  // Swapping keeps both buffers' capacity: no allocation per step.
  std::swap(pending_, delivering_);
  CancelRebuiltPairs();
  // Indexed: a withheld begin marks its end, later in this batch, as dropped.
  for (std::size_t i = 0; i < delivering_.size(); ++i) {
    if (!delivering_[i].dropped) Deliver(i);
  }
  delivering_.clear();
}

void ContactQueue::DropEndOf(const ContactEvent& begin, std::size_t after) {
  // The same pair in the same lives: an end of a later life belongs to a later begin.
  const auto matches = [&begin](const ContactEvent& e) {
    if (e.begin || e.dropped || !SamePair(begin, e)) return false;
    return e.a == begin.a ? e.aLife == begin.aLife && e.bLife == begin.bLife
                          : e.aLife == begin.bLife && e.bLife == begin.aLife;
  };
  for (std::size_t i = after + 1; i < delivering_.size(); ++i) {
    if (matches(delivering_[i])) {
      delivering_[i].dropped = true;
      return;
    }
  }
  for (ContactEvent& e : pending_) {
    if (matches(e)) {
      e.dropped = true;
      return;
    }
  }
}

void ContactQueue::Deliver(std::size_t index) {
  const ContactEvent& e = delivering_[index];
  // A side whose object is gone hears nothing, and nothing is said about it: its pointers are stale.
  GameObject* aObject = ObjectStore::Get(e.aObject);
  GameObject* bObject = ObjectStore::Get(e.bObject);
  if (!aObject || !bObject) return;
  // A begin is news only while both sides are still in play: a shot that an earlier contact of this
  // delivery switched off reaches no second ball. Its end, when it comes, is withheld as well.
  if (e.begin && !(StillLive(*e.a, e.aLife) && StillLive(*e.b, e.bLife))) {
    DropEndOf(e, index);
    return;
  }
  GameObject* aMain = ObjectStore::Get(e.aMain);
  GameObject* bMain = ObjectStore::Get(e.bMain);
  if (!aMain) aMain = aObject;
  if (!bMain) bMain = bObject;

  // A side switched off and on again since the event was recorded is in a new life: the old
  // contact's end is not news to it (a new begin follows if it still touches).
  const Collision2D toA{bMain, e.b, e.a};
  if (e.begin || e.a->life() == e.aLife) {
    SendTo(*aObject, toA, e.kind, e.begin);
    if (aMain != aObject) SendTo(*aMain, toA, e.kind, e.begin);
  }
  const Collision2D toB{aMain, e.a, e.b};
  if (e.begin || e.b->life() == e.bLife) {
    SendTo(*bObject, toB, e.kind, e.begin);
    if (bMain != bObject) SendTo(*bMain, toB, e.kind, e.begin);
  }
}

void ContactQueue::Clear() {
  pending_.clear();
  delivering_.clear();
  pairs_.clear();
  rebuildDepth_ = 0;
}

}  // namespace engine
