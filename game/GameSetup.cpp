#include "GameSetup.h"

#include "Scripts/Controllers/GameManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"

void RegisterGameScenes() {
  engine::SceneManager::Register(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
  engine::SceneManager::Register(kLevelSceneIndex, kLevelSceneName, BuildLevelScene);
}

void StartMenu() { engine::SceneManager::LoadScene(kMenuSceneIndex); }

// The menu's own way in (level buttons, the duel button) comes with the menu controller; until then
// these do what it will do around the game flow: time runs, then the level or duel is set up.
void StartLevelFromCommandLine(int level) {
  engine::Time::SetTimeScale(1);
  GameManager::Instance().GetLevelDetails(level);
}

void StartDuelFromCommandLine() {
  engine::Time::SetTimeScale(1);
  GameManager::Instance().SetOnlineLevel();
}
