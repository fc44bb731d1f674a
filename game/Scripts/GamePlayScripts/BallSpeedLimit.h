#pragma once
// Caps a ball's rising and sideways speed at every physics step. The contact kicks add speed at each
// bounce; the cap turns that into a steady bounce height and a steady sideways speed per ball size,
// whatever the ball met on the way. Falling speed is left alone: gravity alone decides it.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody2D.h"

class BallSpeedLimit : public engine::BehaviourOf<BallSpeedLimit> {
 public:
  BallSpeedLimit() = default;
  BallSpeedLimit(float rise, float side) : maxRise(rise), maxSide(side) {}

  // Units per second.
  float maxRise = 8;
  float maxSide = 3;

  void Awake() override;
  void FixedUpdate() override;

 private:
  // Of this object, so it lasts as long as this behaviour: no reference check at every step.
  engine::Rigidbody2D* body_ = nullptr;
};
