#include "GameSetup.h"

#include "Scripts/Controllers/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MenuSceneParts.h"
#include "services/GameServicesStartup.h"

void RegisterGameScenes() {
  engine::SceneManager::Register(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
  engine::SceneManager::Register(kLevelSceneIndex, kLevelSceneName, BuildLevelScene);
}

void StartMenu() { engine::SceneManager::LoadScene(kMenuSceneIndex); }

void StartGameServices(const std::filesystem::path& dataDir) { OpenGameServices(dataDir); }

// The taps a person makes: Play on the main menu, the world, then the level's button (which also
// plays when the level is still locked: the command line may start any level).
void StartLevelFromCommandLine(int level) {
  UIController& ui = UIController::Instance();
  if (ui._mainMenuDialogModel) ui.MenuClose(&ui._mainMenuDialogModel->gameObject());
  engine::GameObject* levels = engine::GameObject::Find(menu_scene::LevelScreenName(level));
  ui.WorldSelecionOpen(levels);
  ui.MenuClose(levels);
  ui.SetLevelValue(level);
}

void StartDuelFromCommandLine() {
  UIController& ui = UIController::Instance();
  if (ui._mainMenuDialogModel) ui.MenuClose(&ui._mainMenuDialogModel->gameObject());
  ui.OnlinePlay();
}
