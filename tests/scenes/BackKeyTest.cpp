// The back key through the real scenes: on the main menu it ends the app with nothing lost; on
// every other screen it does what a tap on that screen's back or close button does, one step per
// press.
#include "engine/platform/PrefsStore.h"
#include "services/LocalGameService.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using scenetest::SceneTest;

class BackKeyTest : public SceneTest {};

TEST_F(BackKeyTest, OnTheMainMenuItEndsTheAppWithTheStoreFlushed) {
  engine::testing::TempDir dir;
  const std::filesystem::path path = dir.path();
  EXPECT_EXIT(
      {
        engine::PlayerPrefs::Open(path);
        StartGame();
        // A write no flush has reached yet, as the daily missions make.
        engine::PlayerPrefs::SetInt("Slt1", 37);
        Press(Key::Escape);
        std::_Exit(9);  // not reached: the press ends the process
      },
      ::testing::ExitedWithCode(0), "");
  engine::PrefsStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("Slt1"), 37);
}

TEST_F(BackKeyTest, EachPressGoesOneScreenBack) {
  StartGame();
  Tap("MainMenuPlayButton");
  Tap("SnowWorldButton");
  ASSERT_TRUE(Shown("World2Levels"));
  Press(Key::Escape);
  EXPECT_TRUE(Shown("WorldSelection"));
  EXPECT_FALSE(Shown("World2Levels"));
  Press(Key::Escape);
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("WorldSelection"));
}

TEST_F(BackKeyTest, InALevelItPausesAsksAndStays) {
  StartGame();
  StartLevelFromCommandLine(1);
  Frames(1);
  Tap("PlayButton");
  Seconds(0.6);
  Press(Key::Escape);
  EXPECT_TRUE(Game().Paused());
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_TRUE(Shown("PausedTitle"));
  // On the pause screen it is the leave button: leaving a game under way asks first.
  Press(Key::Escape);
  EXPECT_TRUE(Shown("LeaveConfirm"));
  EXPECT_TRUE(Shown("StartScreen"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("LeaveConfirm"));
  EXPECT_TRUE(Game().Paused()) << "staying keeps the pause";
  Press(Key::Escape);
  Tap("LeaveConfirmButton");
  EXPECT_TRUE(Shown("World1Levels"));
  EXPECT_FALSE(Shown("InGameDialogModel"));
  EXPECT_FALSE(Game().Paused());
}

TEST_F(BackKeyTest, OnAStartScreenItLeavesWithoutAsking) {
  StartGame();
  StartLevelFromCommandLine(2);
  Frames(1);
  Press(Key::Escape);
  EXPECT_FALSE(Shown("LeaveConfirm"));
  EXPECT_TRUE(Shown("World1Levels"));

  Tap("World1LevelsBackButton");
  Tap("WorldSelectionBackButton");
  StartDuelFromCommandLine();
  Frames(1);
  Press(Key::Escape);
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("OnlineScreen"));
}

TEST_F(BackKeyTest, OnTheServiceScreensItClosesThemAndNotTheApp) {
  StartGame();
  Tap("LeaderboardButton");
  Frames(1);
  ASSERT_NE(LocalGameService::Get().OpenScreen(), nullptr);
  Press(Key::Escape);
  Frames(1);
  EXPECT_EQ(LocalGameService::Get().OpenScreen(), nullptr);
  EXPECT_TRUE(Shown("MainMenu"));
}

}  // namespace
