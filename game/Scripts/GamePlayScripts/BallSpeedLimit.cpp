#include "Scripts/GamePlayScripts/BallSpeedLimit.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void BallSpeedLimit::Awake() {
  body_ = gameObject().GetComponent<engine::Rigidbody2D>();
}

void BallSpeedLimit::FixedUpdate() {
  engine::Rigidbody2D* body = body_;
  // A ball held in place by the spawner has no speed of its own.
  if (!body || body->bodyType() != engine::BodyType::Dynamic) return;
  const engine::Vec2 v = body->velocity();
  const engine::Vec2 capped{std::clamp(v.x, -maxSide, maxSide), std::min(v.y, maxRise)};
  if (capped.x != v.x || capped.y != v.y) body->SetVelocity(capped);
}
