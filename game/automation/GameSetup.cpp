#include "automation/GameSetup.h"

#include "Scripts/Controllers/UIController.h"
#include "Scripts/Utils/Layers.h"
#include "automation/Autoplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuLinks.h"
#include "scenes/MenuScene.h"
#include "scenes/MenuSceneParts.h"
#include "services/AdHouseNetwork.h"
#include "services/GameServicesStartup.h"
#include "services/LocalGameService.h"

void RegisterGameScenes() {
  engine::SceneManager::Register(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
  engine::SceneManager::Register(kLevelSceneIndex, kLevelSceneName, BuildLevelScene);
}

void StartMenu() {
  engine::SceneManager::LoadScene(kMenuSceneIndex);
}

void StartGameServices(const std::filesystem::path& dataDir) {
  // Without a data folder (the start has said so, once) the services run on their defaults in memory.
  if (!std::filesystem::is_directory(dataDir)) {
    LocalGameService::Get().OpenInMemory();
    HouseAdNetwork::Get().OpenWith();
    return;
  }
  OpenGameServices(dataDir);
  HouseAdNetwork::Get().Open(dataDir);
  MenuLinks::Use(MenuLinks::Load(dataDir));
}

// The taps a person makes: Play on the main menu, the world, then the level's button (which also
// plays when the level is still locked: the command line may start any level).
void StartLevelFromCommandLine(int level) {
  UIController& ui = UIController::Instance();
  if (ui._mainMenuDialogModel) ui.MenuClose(&ui._mainMenuDialogModel->gameObject());
  engine::GameObject* levels = engine::GameObject::Find(menu_scene::LevelScreenName(level));
  ui.WorldSelecionOpen(levels);
  ui.MenuClose(levels);
  ui.SkipComic();
  ui.SetLevelValue(level);
}

void StartDuelFromCommandLine() {
  UIController& ui = UIController::Instance();
  if (ui._mainMenuDialogModel) ui.MenuClose(&ui._mainMenuDialogModel->gameObject());
  ui.OnlinePlay();
}

void ResetForNewRun(std::uint64_t seed) {
  StopAutoplay();
  engine::Runtime::Reset();
  engine::Physics2D::Reset();
  engine::Input::Reset();
  engine::UISystem::Reset();
  engine::PlayerPrefs::OpenInMemory();
  LocalGameService::Get().OpenInMemory();
  HouseAdNetwork::Get().OpenWith();
  Layers::Reset();
  engine::Random::Seed(seed);
  engine::Time::SetTimeScale(1);
}
