/*
 * Runs the countdown and lets canrevive tell OnDisable why the dialog closed. RunOut clears it
 * first, so OnDisable ends the game; Accept leaves it set, so OnDisable returns early.
 */
#include "RevivePotion.h"

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RevivePotion::OnEnable() {
  canrevive = true;
  timedec = 3;
  if (ReviveImage) ReviveImage->SetFillAmount(1);
}

void RevivePotion::Update() {
  const float dt = engine::Time::deltaTime();
  // At 0.4 per second the ring is empty after 1 / 0.4 = 2.5 seconds, half a second before the
  // countdown ends.
  if (ReviveImage) ReviveImage->SetFillAmount(ReviveImage->fillAmount() - 0.4f * dt);
  timedec -= dt;
  if (timedec <= 0) RunOut();
}

void RevivePotion::RunOut() {
  // Must precede SetActive, whose OnDisable reads it.
  canrevive = false;
  gameObject().SetActive(false);
}

void RevivePotion::OnDisable() {
  if (canrevive) return;
  GameManager& game = GameManager::Instance();
  game.isrevive = true;
  game.GameOver();
}

void RevivePotion::Accept() {
  if (!canrevive || !isActiveAndEnabled()) return;
  gameObject().SetActive(false);
  // The fatal hit's delayed death must not take the revived player down again.
  if (PoolingPlayerController::IsInitialized()) PoolingPlayerController::Instance().CancelInvoke("DieAnim");
  LevelManager::Instance().RevivePlayer();
}

void RevivePotion::Decline() {
  if (canrevive && isActiveAndEnabled()) RunOut();
}
