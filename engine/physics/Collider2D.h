#pragma once
// The shape of an object in the physics world. It belongs to the Rigidbody2D on its own object or,
// failing that, on the nearest parent object; with none, it gets a static body of its own that
// follows its transform. It follows the transform's world scale (resized in place, so a contact goes on
// through a resize), is a sensor when isTrigger, and its fixtures (and its own static body) exist only
// while it is enabled on an active object; they are made at the next physics step after that.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapePiece.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  static constexpr int kMaxShapes = 3;

  Collider2D() = default;
  // Settings only; the copy gets fixtures of its own when first enabled.
  Collider2D(const Collider2D& other) : Behaviour(other), settings_(other.settings_) {}
  ~Collider2D() override;

  // Overlaps only (trigger events), no solid response.
  bool isTrigger() const { return settings_.isTrigger; }
  void SetIsTrigger(bool trigger);
  float friction() const { return settings_.friction; }
  void SetFriction(float friction);
  // Restitution: 0 stops dead, 1 bounces back at full speed. Pairs take the larger value.
  float bounciness() const { return settings_.bounciness; }
  void SetBounciness(float bounciness);
  // Approach speeds below this do not bounce.
  float restitutionThreshold() const { return settings_.restitutionThreshold; }
  void SetRestitutionThreshold(float speed);
  // Only read when the body has useAutoMass.
  float density() const { return settings_.density; }
  void SetDensity(float density);
  Vec2 offset() const { return settings_.offset; }
  void SetOffset(Vec2 offset);

  // The body this collider is part of, or null (a static collider). Valid while it is in the world.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  bool inWorld() const { return fixtureCount_ > 0; }

  // The shapes, in the body's frame given the collider's frame there.
  virtual int shapeCount() const = 0;
  // Grows each time the collider is enabled: an event recorded before then is about an earlier life.
  std::uint32_t life() const { return life_; }
  virtual void BuildShapes(const ColliderFrame& frame, ShapePiece* out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Derived setters call this; the fixtures are reshaped before the next step.
  void ShapeChanged() {
    shapeDirty_ = true;
    Unsettle();
  }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class LayerFilter;

  struct Settings {
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;
    float restitutionThreshold = 1;
    float density = 1;
    Vec2 offset;
  };

  // --- engine use, outside the Box2D step ---
  Rigidbody2D* FindRigidbody() const;
  void EnterWorld();                 // attach to the right body and make the fixtures
  void LeaveWorld(bool rebuilding);  // destroy the fixtures; `rebuilding`: End events may be undone
  void DropSilently();               // destroy the fixtures without reporting anything
  void BeforeStep();                 // follow parent, layer, scale and own-body pose changes
  // BeforeStep for those in the world, in registry order. Most colliders are walls and zones that
  // never move, so the tests that BeforeStep has nothing to do are made here first.
  static void BeforeStepAll(const std::vector<Collider2D*>& colliders);
  // True only when BeforeStep would change nothing (it may be false when BeforeStep then does nothing).
  bool Quiet() const;
  // After this step's BeforeStep (or its test): a static collider with nothing left to do watches
  // its transforms (one on its body's own object, their scales only) and is settled until one of
  // those, its layer or its shape changes.
  void Settle();
  // Whenever a collider stops being settled other than by BeforeStepAll's own test.
  void Unsettle() {
    if (settled_) awakeStale_ = true;
    settled_ = false;
  }
  // BeforeStepAll's part for one collider that is not settled.
  void StepUnsettled();
  void ForgetWorld();
  bool ComputeFrame(ColliderFrame& out) const;
  // False only when no transform the frame is made from changed since it was last computed.
  bool FrameMayHaveChanged() const;
  void CreateFixtures();
  void ReshapeInPlace();
  void ApplyMaterial();
  PoseRecord ReadTransformPose() const;

  Settings settings_;
  b2Fixture* fixtures_[kMaxShapes] = {};
  int fixtureCount_ = 0;
  b2Body* body_ = nullptr;     // the body the fixtures are on
  b2Body* ownBody_ = nullptr;  // our static body, when no Rigidbody2D is found
  Rigidbody2D* rigidbody_ = nullptr;
  const Transform* resolvedParent_ = nullptr;
  ColliderFrame frame_;
  PoseRecord ownPose_;
  // The transform revisions frame_ and ownPose_ were computed at (0: at every step, as for a NaN).
  std::uint64_t frameSeen_ = 0;
  std::uint64_t ownSeen_ = 0;
  int layer_ = 0;
  bool shapeDirty_ = false;
  bool settled_ = false;
  bool pending_ = false;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
  std::uint32_t life_ = 0;
  // Transform::RevisionNow() when the settled colliders were last told apart, and the count of layer
  // changes then.
  static inline std::uint64_t settledAt_ = 0;
  static inline std::uint64_t layersAt_ = 0;
  // The colliders not settled, in registry order, as the last BeforeStepAll left them; stale once
  // one stopped being settled since, or the registry changed.
  static inline std::vector<Collider2D*> awake_;
  static inline bool awakeStale_ = true;
};

}  // namespace engine
