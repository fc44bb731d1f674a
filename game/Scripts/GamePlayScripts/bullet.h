#pragma once
// A piece of the player's shot. The middle piece (the shot's root) lengthens while it flies; every
// piece is pushed up once when it enters a "Wall" trigger and switched off when it leaves one. A
// ball that the shot strikes switches the shot off itself (it reacts to the tag "Bullet").
#include <cstdint>

#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class bullet : public engine::BehaviourOf<bullet> {
 public:
  enum class BulletState : std::int32_t { left = 0, right = 1, mid = 2 };

  // Scale units per second of the middle piece's growth along y.
  static constexpr float kGrowth = 1.5f;
  static constexpr float kWallPush = 0.5f;

 private:
  engine::Vec3 v3org{};
  float orgscale = 0;
  float endscale = 0;

 public:
  BulletState state = BulletState::mid;

  // The shot passes through enemies and rocks, and enemies through each other.
  void Update() override;
  void OnTriggerEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerExit2D(const engine::Collision2D& collision) override;
};
