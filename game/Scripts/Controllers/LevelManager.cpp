#include "Scripts/Controllers/LevelManager.h"

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void LevelManager::checkIsEmpty() {
  GameManager& game = GameManager::Instance();
  if (game._leveltype() != LevelTypes::Normal || game.online) return;
  BallChildCount = BallHandler ? BallHandler->transform().childCount() : 0;
  if (BallChildCount <= 0) game.LevelComplete();
}

void LevelManager::DisableObjectOnComplete() {
  if (EnemyHandler) EnemyHandler->SetActive(false);
  if (BallHandler) BallHandler->SetActive(false);
  if (Player) Player->SetActive(false);
  PoolingPlayerController::Instance().HideControllers();
  SoundManager& sound = SoundManager::Instance();
  sound.StopBackGround(sound.GamePlaySound, false);
}

void LevelManager::RevivePlayer() {
  if (Player) {
    Player->SetActive(true);
    // Clears the red of the fatal hit.
    if (auto* sprite = Player->GetComponent<engine::SpriteRenderer>()) sprite->SetColor(engine::Color::white());
  }
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  player.SetEnabled(true);
  player.SetControllerUI();
  GameManager::Instance().isrevive = true;
}
