#include "Scripts/GamePlayScripts/PoolingPlayerController.h"

#include "engine/core/GameObject.h"

void PoolingPlayerController::SetControllerUI() {
  if (Controller) Controller->SetActive(true);
}

void PoolingPlayerController::HideControllers() {
  if (Controller) Controller->SetActive(false);
}
