#pragma once
// The bare baseline of the game's physics: a fresh Box2D world holding copies of the bodies of the
// live one, stepped as ours steps, so that a ratio against it shows what our layers cost.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace bench {

constexpr float kBareStep = 0.02f;
constexpr int kBareVelocityIterations = 8, kBarePositionIterations = 3;

inline std::size_t EnabledBodies(const b2World& world) {
  std::size_t n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->IsEnabled() ? 1u : 0u;
  return n;
}

inline std::size_t TouchingContacts(const b2World& world) {
  std::size_t n = 0;
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1u : 0u;
  return n;
}

// Box2D's own filter for a layer: a category bit per layer, the mask from our layer matrix.
inline bool FilterOf(int layer, b2Filter& out) {
  constexpr int kBox2dLayers = 16;  // category bits of Box2D's own filter
  if (layer < 0 || layer >= kBox2dLayers) return false;
  out.categoryBits = static_cast<std::uint16_t>(1u << layer);
  out.maskBits = 0;
  for (int other = 0; other < kBox2dLayers; ++other) {
    if (!engine::Physics2D::GetIgnoreLayerCollision(layer, other)) {
      out.maskBits = static_cast<std::uint16_t>(out.maskBits | (1u << other));
    }
  }
  out.groupIndex = 0;
  return true;
}

// Copies of the enabled bodies of a live world: type, pose, velocity, damping, gravity scale, mass,
// fixtures (shape, material, sensor) and their layers' filtering. `withDisabled` also copies the
// disabled bodies, disabled, as the live world keeps them.
class BareCopy {
 public:
  BareCopy(const b2World& live, bool withDisabled) : world_(live.GetGravity()) {
    world_.SetAllowSleeping(false);  // as ours: nothing sleeps
    for (const b2Body* b = live.GetBodyList(); b && error_.empty(); b = b->GetNext()) {
      if (withDisabled || b->IsEnabled()) Copy(*b);
    }
  }
  b2World& world() { return world_; }
  void Step() { world_.Step(kBareStep, kBareVelocityIterations, kBarePositionIterations); }
  // Empty when every body could be copied.
  const std::string& error() const { return error_; }

 private:
  void Copy(const b2Body& from) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.gravityScale = from.GetGravityScale();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    b2Body* to = world_.CreateBody(&def);
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
      // Box2D 2.4 reads user data through a non-const accessor only.
      const std::uintptr_t data = const_cast<b2Fixture*>(f)->GetUserData().pointer;
      const auto* collider = reinterpret_cast<const engine::Collider2D*>(data);
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.isSensor = f->IsSensor();
      if (!FilterOf(collider ? collider->gameObject().layer() : 0, fd.filter)) {
        error_ = "a collider's layer is beyond Box2D's 16 categories";
        return;
      }
      to->CreateFixture(&fd);
    }
    b2MassData mass;
    from.GetMassData(&mass);
    to->SetMassData(&mass);  // Box2D keeps it for dynamic bodies only
  }

  b2World world_;
  std::string error_;
};

}  // namespace bench
