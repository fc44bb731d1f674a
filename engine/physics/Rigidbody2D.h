#pragma once
// A rigid body: dynamic bodies move their transform, kinematic ones follow their transform, velocity
// or MovePosition. The Box2D body is made at the first physics step after the component is enabled,
// at the transform's pose; while the object is inactive the body is disabled (no contacts), and it
// comes back where the transform is then. Colliders on this object and on child objects without a
// body of their own are part of this body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

class Rigidbody2D : public BehaviourOf<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(BodyType type) { settings_.type = type; }
  // Settings only; the copy gets a body of its own (and starts at rest) when first enabled.
  Rigidbody2D(const Rigidbody2D& other) : BehaviourOf<Rigidbody2D>(other), settings_(other.settings_) {
    settings_.velocity = {};
    settings_.angularVelocity = 0;
  }
  ~Rigidbody2D() override;

  BodyType bodyType() const { return settings_.type; }
  // Switchable at any time outside the step; contacts that survive the switch report nothing new.
  void SetBodyType(BodyType type);
  bool isKinematic() const { return settings_.type == BodyType::Kinematic; }
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

  // The mass is set, not derived from the colliders (default 1), unless useAutoMass is on, in which
  // case the colliders' density decides.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return settings_.autoMass; }
  void SetUseAutoMass(bool autoMass);

  float gravityScale() const { return settings_.gravityScale; }
  void SetGravityScale(float scale);
  float linearDamping() const { return settings_.linearDamping; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return settings_.angularDamping; }
  void SetAngularDamping(float damping);
  bool freezeRotation() const { return settings_.freezeRotation; }
  void SetFreezeRotation(bool freeze);

  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // The body's position (the transform's before the body exists).
  Vec2 position() const;

  // Force: kept here and applied over the next step only (Box2D clears forces after each step), so
  // its velocity change is F/m × 0.02. Impulse: the velocity changes by I/m at once.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  // Kinematic bodies: reach `position` in the next step, moving (not teleporting) through it.
  void MovePosition(Vec2 position);

  // Whether the body exists and takes part in the step.
  bool bodyEnabled() const;

  // Drawing between steps: how far from its transform to draw the body, `fraction` (0 to 1) of a step
  // after the last one. Back along that step's motion by the part of the step not yet run; nothing
  // for a body that code has moved since that step (it is drawn where code put it).
  Vec2 DrawOffset(float fraction) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  struct Settings {
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    bool autoMass = false;
    Vec2 velocity;              // until the body exists
    float angularVelocity = 0;  // degrees per second, until the body exists
  };

  // --- engine use, called by PhysicsWorld and Collider2D outside the Box2D step ---
  void EnsureBody();      // creates the body (enabled when this component is live)
  void Activate();        // pending enable: create, or re-enable at the transform's pose
  void ApplyMass();       // after any change of fixtures, type or rotation lock
  void BeforeStep();      // push a moved transform, apply kept forces and moves
  void AfterStep();       // write the pose back, end a MovePosition
  void WriteBack();       // the body's pose to the transform, when it moved
  void ForgetWorld();     // the world is gone: drop the pointer
  void AdoptColliders();  // colliders below that belong to this body now
  void ReleaseColliders(bool destroying);
  // BeforeStep and AfterStep for every enabled body, in registry order.
  static void BeforeStepAll(const std::vector<Rigidbody2D*>& bodies);
  static void AfterStepAll(const std::vector<Rigidbody2D*>& bodies);
  PoseRecord ReadTransformPose() const;
  // transformPose_ has just been read from the transform (or pushed there): note the revision.
  void NoteTransformRead();

  Settings settings_;
  b2Body* body_ = nullptr;
  Vec2 force_;
  Vec2 moveTarget_;
  Vec2 velocityBeforeMove_;
  bool moveRequested_ = false;
  bool moveInStep_ = false;
  // Kept so the step's loops need not reach into Box2D or test each kind of waiting work.
  bool inStep_ = false;              // the body exists and is enabled
  bool waiting_ = false;             // a force or a move waits for the next step
  PoseRecord transformPose_;         // the transform as last pushed or written
  std::uint64_t transformSeen_ = 0;  // the transform revision transformPose_ was read at (0: never)
  PoseRecord bodyPose_;              // the body as last pushed or written
  // The transform at the start of the last step, code's moves included; transformPose_ is its end.
  PoseRecord stepFrom_;
  bool pending_ = false;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
