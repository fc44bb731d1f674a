#include "scenes/LevelScene.h"

#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/core/GameObject.h"

void BuildLevelScene(engine::Scene&) {
  using engine::GameObject;
  GameObject* manager = GameObject::Create("LevelManager");
  LevelManager& level = manager->AddComponent<LevelManager>();
  level.BallHandler = GameObject::Create("BallHandler");
  level.EnemyHandler = GameObject::Create("EnemyHandler");

  GameObject* player = GameObject::Create("Player");
  PoolingPlayerController& controller = player->AddComponent<PoolingPlayerController>();
  level.Player = player;
  // The on-screen controls stay hidden until play has started.
  GameObject* controls = GameObject::Create("Controller");
  controls->SetActive(false);
  controller.Controller = controls;
}
