#include "Scripts/GamePlayScripts/BallSpeedLimit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void BallSpeedLimit::FixedUpdate() {
  auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
  if (!body || body->bodyType() != engine::BodyType::Dynamic) return;
  const engine::Vec2 v = body->velocity();
  const engine::Vec2 capped{std::clamp(v.x, -maxSide, maxSide), std::min(v.y, maxRise)};
  if (capped.x != v.x || capped.y != v.y) body->SetVelocity(capped);
}
