#pragma once
// The player's character. For now only the on-screen controls the game flow shows and hides.
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"

class PoolingPlayerController : public SceneSingleton<PoolingPlayerController> {
 public:
  // The on-screen controls.
  engine::Ref<engine::GameObject> Controller;

  void Awake() override { SetInstance(this); }

  void SetControllerUI();
  void HideControllers();
};
