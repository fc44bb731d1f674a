// Leaving a level from its pause screen, then playing on, as a person does it with the buttons:
// the next level or duel starts play afresh (coin frame away, controls half a second later, time
// running), whatever was paused before it.
#include <string>

#include "Scripts/Common/GameDataJson.h"
#include "Scripts/Controllers/DataController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

class LeavePausedLevelTest : public SceneTest {
 protected:
  static bool ControlsShown() {
    return PoolingPlayerController::IsInitialized() &&
           PoolingPlayerController::Instance().Controller->activeSelf();
  }
  // Play a second of level 4 (opened from the command line), pause it and leave.
  static void PauseLevelFourAndLeave() {
    StartLevelFromCommandLine(4);
    Frames(1);
    Tap("PlayButton");
    Seconds(1);
    Tap("PauseButton");
    ASSERT_TRUE(Game().Paused());
    Tap("LeaveLevelButton");
    Tap("LeaveConfirmButton");
    ASSERT_TRUE(Shown("World1Levels"));
  }
  // Levels 1 to 3 completed by an earlier run, so level 4's button is open.
  static void OpenLevelsUpToFour() {
    GameData data;
    data._data = FreshPlayerRecords();
    for (int i = 0; i < 3; ++i) data._data[static_cast<size_t>(i)]->SetUnlocked(true);
    engine::PlayerPrefs::SetString(DataController::LevelPlayerPref, GameDataToJson(data));
    engine::PlayerPrefs::SetString(DataController::Updateversion, DataController::updateplayerpref);
  }
  static void PauseTheDuelAndLeave() {
    Tap("DuelButton");
    Tap("playbutton");
    Seconds(1);
    Tap("PauseButton");
    ASSERT_TRUE(Game().Paused());
    Tap("LeaveDuelButton");
    Tap("LeaveConfirmButton");
    ASSERT_TRUE(Shown("MainMenu"));
  }
  static void BackToTheMainMenu() {
    Tap("World1LevelsBackButton");
    Tap("WorldSelectionBackButton");
    ASSERT_TRUE(Shown("MainMenu"));
  }
  // The play button just tapped started play: time runs, the coin frame is gone, the controls
  // come half a second later.
  static void ExpectPlayStarted(const char* playButton) {
    EXPECT_FALSE(Game().Paused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(playButton));
    EXPECT_FALSE(Shown("coinframe"));
    EXPECT_FALSE(ControlsShown()) << "the controls wait half a second";
    const double before = engine::Time::time();
    Seconds(0.55);
    EXPECT_TRUE(ControlsShown());
    EXPECT_GT(engine::Time::time(), before + 0.4) << "the clock runs";
  }
};

TEST_F(LeavePausedLevelTest, TheNextLevelStartsPlayAfresh) {
  StartGame();
  PauseLevelFourAndLeave();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the menu is not left frozen";
  Tap("LevelButton1");
  ASSERT_TRUE(Shown("StartScreen"));
  Tap("PlayButton");
  ExpectPlayStarted("StartScreen");
}

TEST_F(LeavePausedLevelTest, TheTimedLevelPlayedAgainRunsItsClock) {
  OpenLevelsUpToFour();
  StartGame();
  PauseLevelFourAndLeave();
  Tap("LevelButton4");
  Tap("PlayButton");
  ExpectPlayStarted("StartScreen");
  const int timer = Game().LocalTimer();
  Seconds(2);
  EXPECT_EQ(Game().LocalTimer(), timer - 2);
}

TEST_F(LeavePausedLevelTest, TheDuelAfterAPausedLevelStartsPlayAfresh) {
  StartGame();
  PauseLevelFourAndLeave();
  BackToTheMainMenu();
  Tap("DuelButton");
  ASSERT_TRUE(Shown("OnlineScreen"));
  Tap("playbutton");
  ExpectPlayStarted("OnlineScreen");
}

TEST_F(LeavePausedLevelTest, ALevelAfterAPausedDuelStartsPlayAfresh) {
  StartGame();
  PauseTheDuelAndLeave();
  Tap("MainMenuPlayButton");
  Tap("TownWorldButton");
  Tap("LevelButton1");
  TurnComicPages();
  Tap("PlayButton");
  ExpectPlayStarted("StartScreen");
}

}  // namespace
