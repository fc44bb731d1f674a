#pragma once
// A bouncing ball. The body, its mass and bounce come from the ball's template; this behaviour adds
// the short kicks at contacts and splits the ball when a shot strikes it: the two smaller balls it
// carries as inactive children 0 and 1 are released and thrown apart, points and the coin drop are
// handled, and the ball and the shot are switched off. Walls turn the ball's push around, the
// floor (layers 10 and 15) kicks it up again. The last child is the ball's own particle effect.
#include "Scripts/Common/Enums.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody2D;
}

class splitball : public engine::BehaviourOf<splitball> {
 public:
  // Force units for the templates' masses.
  static constexpr float kSplitUpForce = 200;
  static constexpr float kWallPushFactor = 1.5f;
  static constexpr float kFloorKickFactor = 2;

 private:
  engine::Ref<engine::Transform> childA;
  engine::Ref<engine::Transform> childB;
  engine::Ref<engine::Transform> ParticleChild;

 public:
  // Pushed to the left while true.
  bool isleft = false;
  // Cleared by the spawner for the balls of timed and endless levels and of the duel.
  bool isparent = true;
  BallSize BallType = BallSize::S;

  // Balls pass through balls and through the drop zones' rocks.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(const engine::Collision2D& collision) override;

  // --- read-only views for the state dump and tests
  engine::Transform* releasedA() const { return childA.get(); }
  engine::Transform* releasedB() const { return childB.get(); }
  engine::Transform* particleChild() const { return ParticleChild.get(); }

 private:
  void Split(engine::GameObject& shot);
  void DestroyObject();
  engine::Rigidbody2D* Body() const;
};
