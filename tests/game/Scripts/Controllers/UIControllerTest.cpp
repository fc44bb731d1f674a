// The menu controller through the real menu scene: menu start, the stored settings, opening and
// closing panels, and starting a level or a duel.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class UIControllerTest : public gametest::GameTest {
 protected:
  static UIController& Ui() { return UIController::Instance(); }
  static InGameDialogModel& Hud() { return InGameDialogModel::Instance(); }
  // The lookup has to find closed panels too: WorldSelection, for one, is fetched while it is
  // inactive.
  static GameObject& Named(const char* name) {
    GameObject* o = GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

TEST_F(UIControllerTest, TheMenuStartsOnTheMainMenuWithTheTownAndTheCoins) {
  // Stored before the game starts, since the menu fills its coin text during start-up; 120 is
  // shown as x120.
  PlayerPrefs::SetInt("Coins", 120);
  StartGame();
  EXPECT_TRUE(Named("MainMenu").activeSelf());
  EXPECT_FALSE(Named("WorldSelection").activeSelf());
  EXPECT_FALSE(Ui().DialogModel->activeSelf());
  EXPECT_FALSE(Hud().EndGamePanel->activeSelf());
  EXPECT_TRUE(Ui().Environments[0]->activeSelf());
  EXPECT_FALSE(Ui().Environments[1]->activeSelf());
  EXPECT_EQ(Ui().CoinsTxt->text(), "x120");
}

TEST_F(UIControllerTest, TheFirstStartWritesTheDefaultSettings) {
  StartGame();
  // The fallback of -1 tells a missing key from a stored one, as both 0 and 1 are valid controller
  // values.
  EXPECT_EQ(PlayerPrefs::GetInt("Controller", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("Music"), "ON");
  EXPECT_EQ(PlayerPrefs::GetString("Sound"), "ON");
  EXPECT_EQ(Ui()._CT, Constants::controllerType::TouchToMove);
  EXPECT_TRUE(Ui()._isMusic);
  EXPECT_TRUE(Ui()._isSound);
}

TEST_F(UIControllerTest, StoredSettingsAreReadAndAppliedToTheSound) {
  struct Case {
    int controller;
    const char* music;
    const char* sound;
    Constants::controllerType scheme;
    bool isMusic, isSound;
  };
  // The two switches differ within the first two rows, so swapped keys would be noticed. OFF and
  // off both turn a switch off.
  const Case cases[] = {
      {0, "OFF", "ON", Constants::controllerType::Buttons, false, true},
      {1, "ON", "off", Constants::controllerType::TouchToMove, true, false},
      // Anything but 0 or 1 leaves the scheme as it was.
      {7, "ON", "ON", Constants::controllerType::TouchToMove, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    // Each row needs a fresh start, because settings are read when the game starts and a previous
    // row's values must not carry over into this one.
    ResetAll();
    PlayerPrefs::SetInt("Controller", c.controller);
    PlayerPrefs::SetString("Music", c.music);
    PlayerPrefs::SetString("Sound", c.sound);
    StartGame();
    EXPECT_EQ(Ui()._CT, c.scheme);
    EXPECT_EQ(Ui()._isMusic, c.isMusic);
    EXPECT_EQ(Ui()._isSound, c.isSound);
    // The volumes show that the settings reached the sound manager at start-up, with no separate
    // call from the test.
    EXPECT_EQ(SoundManager::Instance().musicVolume(), c.isMusic ? 1.0f : 0.0f);
    EXPECT_EQ(SoundManager::Instance().effectVolume(), c.isSound ? 1.0f : 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Music"), c.music) << "settings are not rewritten";
  }
}

TEST_F(UIControllerTest, ChoosingALevelRunsTimeOpensTheHudAndSetsTheLevelUp) {
  StartGame();
  engine::Time::SetTimeScale(0);
  Ui().SetLevelValue(5);
  EXPECT_EQ(Ui().chosenLevel(), 5);
  EXPECT_TRUE(Ui().DialogModel->activeSelf());
  EXPECT_TRUE(Ui().coinframe->activeSelf());
  EXPECT_TRUE(Hud().StartScreen->activeSelf());
  EXPECT_EQ(Game().LevelId, 5);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "set-up freezes the level";
  // No frame has run since the choice, so the level scene at build index 1 is only requested and
  // not loaded yet.
  EXPECT_TRUE(engine::SceneManager::IsLoadPending(1));
}

TEST_F(UIControllerTest, ChoosingTheDuelShowsTheDuelScreen) {
  StartGame();
  Ui().OnlinePlay();
  EXPECT_TRUE(Ui().DialogModel->activeSelf());
  EXPECT_TRUE(Hud().OnlineScreen->activeSelf());
  EXPECT_TRUE(Game().online);
  // A duel has no level number, so the id stays at 0 while the online flag marks the kind of game.
  EXPECT_EQ(Game().LevelId, 0);
}

TEST_F(UIControllerTest, PanelsOpenAndCloseWithAClick) {
  StartGame();
  GameObject& worlds = Named("WorldSelection");
  Ui().MenuOpen(&worlds);
  EXPECT_TRUE(worlds.activeSelf());
  // The manager remembers the last effect's clip, so the click can be checked by name after the
  // panel has opened.
  EXPECT_EQ(SoundManager::Instance().effectClip(), "ButtonClick");
  Ui().MenuClose(&worlds);
  EXPECT_FALSE(worlds.activeSelf());
}

TEST_F(UIControllerTest, LeavingALevelUnloadsItAndTheRememberedWorldReopens) {
  StartGame();
  GameObject& levels = Named("World1Levels");
  // Given a panel, the call opens it and remembers it; the call without an argument further down
  // depends on that memory.
  Ui().WorldSelecionOpen(&levels);
  EXPECT_TRUE(levels.activeSelf());
  EXPECT_EQ(Ui().rememberedWorld(), &levels);
  Ui().MenuClose(&levels);
  // Level 16 belongs to the second world, so the second environment is showing after the next
  // frame.
  Ui().SetLevelValue(16);
  Frames(1);
  EXPECT_TRUE(Ui().Environments[1]->activeSelf());
  // Opened by hand so that leaving the level has something to close.
  Ui().InsufficientCoinPanel->SetActive(true);

  // The capture has to exist before the calls below, or the debug line naming the reopened world
  // would be missed.
  engine::Log::Capture log;
  Ui().BackButtons(Hud().StartScreen.get());
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  Ui().WorldSelecionOpen();
  EXPECT_TRUE(levels.activeSelf());
  EXPECT_TRUE(log.ContainsDebug("World1Levels"));
  EXPECT_TRUE(Ui().Environments[0]->activeSelf());
  EXPECT_FALSE(Ui().Environments[1]->activeSelf());
  EXPECT_FALSE(Ui().InsufficientCoinPanel->activeSelf());
  EXPECT_FALSE(Ui().coinframe->activeSelf());
  Frames(1);
  // The frame before this lets the unload take effect; only the menu scene, build index 0,
  // remains.
  EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
}

}  // namespace
