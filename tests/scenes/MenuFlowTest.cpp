// The menu scene as a person meets it: the main menu's buttons, the start screen the command line
// opens, and the way back to that level's world.
#include <string>

#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

// Moves between the menu scene's screens with taps and checks what each tap leaves on show. Each
// case begins with StartGame; the two that need a level go past the menus with
// StartLevelFromCommandLine and run one frame before they check anything.
class MenuFlowTest : public SceneTest {};

TEST_F(MenuFlowTest, TheMainMenuLeadsToTheWorldsAndBack) {
  StartGame();
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_TRUE(Shown("coinframe"));
  Tap("MainMenuPlayButton");
  EXPECT_TRUE(Shown("WorldSelection"));
  EXPECT_EQ(Named("World1startxt")->GetComponent<engine::Text>()->text(), "000");
  Tap("SnowWorldButton");
  EXPECT_TRUE(Shown("World2Levels"));
  // Nothing has been played in this run, so the world shows "000" stars and its level 16 must be
  // locked.
  EXPECT_FALSE(Named("LevelButton16")->GetComponent<engine::Button>()->interactable());
  Tap("World2LevelsBackButton");
  EXPECT_TRUE(Shown("WorldSelection"));
  Tap("WorldSelectionBackButton");
  EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(MenuFlowTest, TheLeaderboardButtonOpensTheServicesScreen) {
  StartGame();
  Tap("LeaderboardButton");
  Frames(1);
  EXPECT_NE(LocalGameService::Get().OpenScreen(), nullptr);
}

TEST_F(MenuFlowTest, TheCommandLineOpensTheStartScreenAndLeavingReturnsToThatWorld) {
  StartGame();
  StartLevelFromCommandLine(20);
  Frames(1);
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("World2Levels"));
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(Hud().Leveltxt->text(), "Level 20");
  EXPECT_TRUE(Shown("SnowWorld"));
  // Time stands still behind the start screen, so the level cannot run before Play is tapped.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Tap("LeaveLevelButton");
  EXPECT_TRUE(Shown("World2Levels"));
  EXPECT_TRUE(Shown("TownWorld")) << "the level screens show the town";
  EXPECT_FALSE(Shown("InGameDialogModel"));
}

TEST_F(MenuFlowTest, TheArrowsMoveNoFocusDuringPlay) {
  StartGame();
  StartLevelFromCommandLine(1);
  Frames(1);
  // Navigation must follow play and pause: the arrow keys also walk the player, so during play
  // they may not shift the focus between buttons.
  EXPECT_TRUE(engine::UISystem::navigationEnabled());
  Tap("PlayButton");
  EXPECT_FALSE(engine::UISystem::navigationEnabled());
  Tap("PauseButton");
  EXPECT_TRUE(engine::UISystem::navigationEnabled());
}

}  // namespace
