/*
 * Polls the player each frame and asks for the revive only on the change from up to down, so a
 * controller staying off asks once.
 */
#include "PlayerDownWatch.h"

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/core/GameObject.h"

void PlayerDownWatch::Update() {
  if (!PoolingPlayerController::IsInitialized()) {
    down_ = false;
    return;
  }
  const PoolingPlayerController& player = PoolingPlayerController::Instance();
  const bool down = !player.enabled() && player.gameObject().activeInHierarchy();
  if (down && !down_) GameManager::Instance().OfferRevive();
  down_ = down;
}
