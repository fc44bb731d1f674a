#include "automation/GameSetup.h"

#include "Controls/AudioSettings.h"
#include "Scripts/Common/BackKey.h"
#include "Scripts/Controllers/UIController.h"
#include "automation/Autoplay.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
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
  // The bot holds keys through the input; it lets go before the engine forgets them.
  StopAutoplay();
  engine::ResetEngine();
  back_key::Forget();
  engine::PlayerPrefs::OpenInMemory();
  ReloadAudioSettings();  // read from the new store
  LocalGameService::Get().OpenInMemory();
  HouseAdNetwork::Get().OpenWith();
  MenuLinks::Use(MenuLinks::Defaults());
  engine::Random::Seed(seed);
}
