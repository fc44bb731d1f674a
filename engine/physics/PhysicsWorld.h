#pragma once
// Engine-internal: the state behind Physics2D. Owns the Box2D world, the layer filter, the registry of
// bodies and colliders, the work waiting for the next step and the contact queue.
#include <box2d/box2d.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/ContactQueue.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// Box2D's own filter has 16 bits; ours reads the colliders' layers against the matrix.
class LayerFilter final : public b2ContactFilter {
 public:
  explicit LayerFilter(const LayerMatrix& matrix) : matrix_(matrix) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  const LayerMatrix& matrix_;
};

class PhysicsWorld {
 public:
  static constexpr float kStep = 0.02f;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  // Lives for the whole run (never destroyed, so components freed at exit still find it).
  static PhysicsWorld& Get();

  b2World& world() { return *world_; }
  LayerMatrix& layers() { return layers_; }
  ContactQueue& contacts() { return contacts_; }
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }

  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  // Built (or re-enabled) at the start of the next step.
  void MarkPending(Rigidbody2D& body);
  void MarkPending(Collider2D& collider);
  void Unpend(Rigidbody2D& body);
  void Unpend(Collider2D& collider);

  void Step();
  void Reset();
  // An empty world made new, keeping the gravity and the layers: see Physics2D::RenewIfEmpty.
  void RenewIfEmpty();
  void SetIgnore(int a, int b, bool ignore);
  // Re-examines the fixtures' pairs now, so that a pair allowed again touches in the very next step
  // (Box2D would otherwise find it only at the end of that step).
  void RequestNewContacts() { newContactsRequested_ = true; }
  void FindNewContactsIfRequested();

  // Ends reported while alive come from rebuilding fixtures; see ContactQueue.
  class RebuildScope {
   public:
    explicit RebuildScope(bool active) : active_(active) {
      if (active_) Get().contacts_.BeginRebuild();
    }
    ~RebuildScope() {
      if (active_) Get().contacts_.EndRebuild();
    }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

   private:
    bool active_;
  };

 private:
  PhysicsWorld();
  void CreateWorld();
  template <class T>
  static void AddTo(std::vector<T*>& registry, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& registry, T& item);
  template <class T>
  static void Pend(std::vector<T*>& list, T& item);
  template <class T>
  static void Unpend(std::vector<T*>& list, T& item);
  void BuildPending();

  LayerMatrix layers_;
  LayerFilter filter_{layers_};
  ContactQueue contacts_;
  ContactRecorder recorder_{contacts_};
  std::unique_ptr<b2World> world_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> pendingBodies_;
  std::vector<Collider2D*> pendingColliders_;
  bool newContactsRequested_ = false;
  bool stepping_ = false;
};

}  // namespace engine
