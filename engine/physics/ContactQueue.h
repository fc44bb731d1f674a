#pragma once
// Engine-internal. Contacts are recorded while Box2D reports them (inside the step, or at once when a
// body is disabled, retyped or loses a fixture) and delivered after the step, when the world is
// unlocked and behaviours may move, create or switch anything.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {

class Collider2D;
class GameObject;

enum class ContactKind : std::uint8_t { Collision, Trigger };

struct ContactEvent {
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  ObjectId aObject, bObject;           // the colliders' objects
  ObjectId aMain, bMain;               // the objects of their bodies (the collider's own when static)
  std::uint32_t aLife = 0, bLife = 0;  // the colliders' lives when recorded
  ContactKind kind = ContactKind::Collision;
  bool begin = false;
  bool rebuilding = false;  // an end caused by rebuilding fixtures; a matching begin undoes it
  bool dropped = false;
};

class ContactQueue {
 public:
  ContactQueue();

  void OnBegin(b2Fixture* a, b2Fixture* b);
  void OnEnd(b2Fixture* a, b2Fixture* b);
  // While rebuilding, ends are marked so that a begin of the same pair in the same batch cancels both.
  void BeginRebuild() { ++rebuildDepth_; }
  void EndRebuild() { --rebuildDepth_; }

  // Delivers everything recorded so far. Events recorded by the handlers wait for the next call.
  void Dispatch();
  // A collider leaves without reporting its ends (its object is going); forget its pair counts.
  void Forget(const Collider2D* collider);
  void Clear();
  std::size_t queued() const { return pending_.size(); }

 private:
  struct PairCount {
    const Collider2D* a;
    const Collider2D* b;
    int touching;
  };
  // Colliders of several fixtures touch through several contacts; only the first begin and the last
  // end count. Returns true when the event is to be reported.
  bool CountPair(const Collider2D* a, const Collider2D* b, int delta);
  void Record(Collider2D* a, Collider2D* b, ContactKind kind, bool begin);
  void CancelRebuiltPairs();
  void Deliver(std::size_t index);
  // Marks the end of a withheld begin's pair, later in this batch or already recorded for the next.
  void DropEndOf(const ContactEvent& begin, std::size_t after);

  std::vector<ContactEvent> pending_;
  std::vector<ContactEvent> delivering_;
  std::vector<PairCount> pairs_;
  int rebuildDepth_ = 0;
};

// Box2D's listener: only records.
class ContactRecorder final : public b2ContactListener {
 public:
  explicit ContactRecorder(ContactQueue& queue) : queue_(queue) {}
  void BeginContact(b2Contact* contact) override {
    queue_.OnBegin(contact->GetFixtureA(), contact->GetFixtureB());
  }
  void EndContact(b2Contact* contact) override {
    queue_.OnEnd(contact->GetFixtureA(), contact->GetFixtureB());
  }

 private:
  ContactQueue& queue_;
};

}  // namespace engine
