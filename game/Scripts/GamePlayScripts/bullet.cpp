/*
 * Grows the middle piece and answers wall triggers. Growth and switching off act on the piece
 * itself, while the push goes to the nearest body up the parent chain, so a side piece's push
 * moves the whole shot.
 */
#include "Scripts/GamePlayScripts/bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

bool IsWall(const engine::Collision2D& collision) {
  return collision.gameObject && collision.gameObject->CompareTag("Wall");
}

// A side piece has no body of its own: it is part of the shot's.
engine::Rigidbody2D* BodyOf(engine::Transform* t) {
  for (; t; t = t->parent()) {
    if (auto* body = t->gameObject().GetComponent<engine::Rigidbody2D>()) return body;
  }
  return nullptr;
}

}  // namespace

void bullet::Update() {
  if (state != BulletState::mid) return;
  engine::Vec3 scale = transform().localScale();
  // A frame of 0.02 s adds 0.03. The growth stays on the object until FireStep restores the
  // template's scale.
  scale.y += kGrowth * engine::Time::deltaTime();
  transform().SetLocalScale(scale);
}

void bullet::OnTriggerEnter2D(const engine::Collision2D& collision) {
  if (!IsWall(collision)) return;
  if (engine::Rigidbody2D* body = BodyOf(&transform())) body->AddForce(transform().up().xy() * kWallPush);
}

void bullet::OnTriggerExit2D(const engine::Collision2D& collision) {
  if (IsWall(collision)) gameObject().SetActive(false);
}
