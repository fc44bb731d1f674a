#pragma once
// Everything attached to a scene object: behaviours of the game and the engine's own components
// (bodies, colliders, sprites, sounds, widgets) share this lifecycle.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/BlockPool.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Contact.h"
#include "engine/core/Method.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Behaviour {
 public:
  ENGINE_POOLED_ALLOCATION
  Behaviour() = default;
  // A copy starts a fresh life: it has not awoken, started or been enabled yet, and learns again
  // which callbacks it has (a class made from a copy of another must not take the other's).
  Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  // A disabled behaviour gets no updates and no contact events; its object stays.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  // --- delayed and repeating calls, in scaled time ---
  void Invoke(std::string_view method, double delay);
  void InvokeRepeating(std::string_view method, double delay, double rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // --- timed sequences; they end when the object is deactivated or destroyed ---
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // --- lifecycle, overridden as needed ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { Unused(kOwnUpdate); }
  virtual void FixedUpdate() { Unused(kOwnFixedUpdate); }
  virtual void LateUpdate() { Unused(kOwnLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

  virtual void OnCollisionEnter2D(const Collision2D&) { NoContactHandler(kOwnCollisionEnter); }
  virtual void OnCollisionExit2D(const Collision2D&) { NoContactHandler(kOwnCollisionExit); }
  virtual void OnTriggerEnter2D(const Collision2D&) { NoContactHandler(kOwnTriggerEnter); }
  virtual void OnTriggerExit2D(const Collision2D&) { NoContactHandler(kOwnTriggerExit); }

  virtual MethodTable Methods() const { return {}; }
  virtual std::unique_ptr<Behaviour> Clone() const = 0;

  // The per-frame callbacks this behaviour's class may override. The empty defaults clear their bit
  // when called, and the runtime stops calling them: an override never calls Behaviour's own.
  enum OwnCallback : std::uint8_t { kOwnFixedUpdate = 1, kOwnUpdate = 2, kOwnLateUpdate = 4 };
  std::uint8_t ownCallbacks() const { return own_; }
  // The same for the contact handlers: contact delivery stops calling the empty defaults.
  enum OwnContact : std::uint8_t {
    kOwnCollisionEnter = 1,
    kOwnCollisionExit = 2,
    kOwnTriggerEnter = 4,
    kOwnTriggerExit = 8
  };
  std::uint8_t ownContacts() const { return ownContacts_; }

  // A behaviour whose Update has nothing to do until one of its own calls gives it work can leave
  // the Update loop; WakeUpdates, from that call, puts it back in its place (the attach order), so
  // it is called in exactly the frames it would have had work in, and costs nothing in the others.
  void RestUpdates();
  void WakeUpdates() {
    if (restingUpdates_) Wake();
  }
  bool restingUpdates() const { return restingUpdates_; }

  // Engine use: brings the lifecycle in line with the object's state.
  void RefreshLifecycle();
  bool started() const { return started_; }
  void RunStart();
  bool awoken() const { return awoken_; }
  void MarkDestroyed() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  // True the first time `what` fails on this behaviour (see CallbackGuard.h).
  bool NoteFault(Callback what) {
    const auto bit = static_cast<std::uint16_t>(1u << static_cast<unsigned>(what));
    const bool first = !(faults_ & bit);
    faults_ |= bit;
    return first;
  }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class ActiveList;
  const MethodEntry* FindMethod(std::string_view name) const;
  void Unused(OwnCallback which);
  void NoContactHandler(OwnContact which) { ownContacts_ = static_cast<std::uint8_t>(ownContacts_ & ~which); }
  void Wake();

  friend ObjectId IdOf(const Behaviour* component);

  GameObject* owner_ = nullptr;
  ObjectId ownerId_{};  // owner_'s, kept when attached: taken before every guarded call
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable delivered, OnDisable not yet
  bool started_ = false;
  bool destroyed_ = false;
  std::uint16_t faults_ = 0;  // kinds of callback that already failed and were logged
  std::uint8_t own_ = kOwnFixedUpdate | kOwnUpdate | kOwnLateUpdate;
  std::uint8_t ownContacts_ = kOwnCollisionEnter | kOwnCollisionExit | kOwnTriggerEnter | kOwnTriggerExit;
  std::uint8_t listed_ = 0;  // the runtime's loops this behaviour is listed in
  bool restingUpdates_ = false;
  std::uint64_t order_ = 0;  // attach order, the order of every loop; 0 until the runtime tracks it
};

// Components are behaviours; the alias reads better for the engine's own parts.
using Component = Behaviour;

inline ObjectId IdOf(const Component* component) {
  return component ? component->ownerId_ : ObjectId{};
}

// Gives a behaviour class its copy for Instantiate.
template <class T, class Base = Behaviour>
class BehaviourOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
};

}  // namespace engine
