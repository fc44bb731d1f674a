/*
 * Protection is a setting between physics layers, outside this object, so it must be undone when
 * the bubble goes. Start turns it on, a ball's hit schedules ShieldRemove, and both that and
 * OnDisable lead to EndProtection, with protecting_ telling whether anything is left to undo.
 */
#include "shieldFlick.h"

#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Utils/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

// The name must match the string given to Invoke when a ball hits.
engine::MethodTable shieldFlick::Methods() const {
  static constexpr engine::MethodEntry methods[] = {engine::Bind<&shieldFlick::ShieldRemove>("ShieldRemove")};
  return methods;
}

void shieldFlick::Start() {
  // Only here: a bubble shown again later gives no immunity of its own.
  Layers::IgnoreLayerCollision(kBallLayer, kPlayerLayer, true);
  Layers::IgnoreLayerCollision(kBlockLayer, kPlayerLayer, true);
  protecting_ = true;
}

void shieldFlick::OnDisable() {
  // ShieldRemove clears the flag before it deactivates the object, so the protection is not ended
  // twice.
  if (protecting_) EndProtection();
}

void shieldFlick::Update() {
  if (player) transform().SetPosition(player->position());
}

void shieldFlick::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
  if (BubblepopAnim) BubblepopAnim->SetActive(true);
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(sound.Pop);
  // The collider stays: more balls in the next two seconds burst it again and schedule more removals.
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
  Invoke("ShieldRemove", kRemoveDelay);
}

void shieldFlick::EndProtection() {
  protecting_ = false;
  // Without a player or its controller no grace can be running, and balls collide again.
  const auto* controller = player ? player->gameObject().GetComponent<PoolingPlayerController>() : nullptr;
  if (!controller || !controller->_revivingpause)
    Layers::IgnoreLayerCollision(kBallLayer, kPlayerLayer, false);
  Layers::IgnoreLayerCollision(kBlockLayer, kPlayerLayer, false);
}

void shieldFlick::ShieldRemove() {
  EndProtection();
  if (BubblepopAnim) BubblepopAnim->SetActive(false);
  gameObject().SetActive(false);
}
