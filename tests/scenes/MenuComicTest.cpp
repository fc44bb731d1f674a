// The comic before level 1 through the real menu scene: when it shows, and one page per press.
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using scenetest::SceneTest;

class MenuComicTest : public SceneTest {
 protected:
  static UIController& Ui() { return UIController::Instance(); }
  static void ChooseFromTheTown(int level) {
    Tap("MainMenuPlayButton");
    Tap("TownWorldButton");
    Tap("LevelButton" + std::to_string(level));
  }
  static void LeaveToTheLevels() {
    Tap("LeaveLevelButton");
    ASSERT_TRUE(Shown("World1Levels"));
  }
};

TEST_F(MenuComicTest, LevelOneShowsTheComicOnlyTheFirstTimeInARun) {
  StartGame();
  ChooseFromTheTown(1);
  EXPECT_TRUE(Ui().comicShowing());
  EXPECT_TRUE(Shown("Comics0"));
  EXPECT_TRUE(Shown("Comics1"));
  EXPECT_FALSE(Shown("StartScreen")) << "the level waits for the comic";
  TurnComicPages();
  ASSERT_TRUE(Shown("StartScreen"));
  EXPECT_FALSE(Shown("Comics0"));
  LeaveToTheLevels();
  Tap("LevelButton1");
  EXPECT_FALSE(Ui().comicShowing());
  EXPECT_TRUE(Shown("StartScreen"));

  // A new run shows it again.
  Restart();
  StartGame();
  ChooseFromTheTown(1);
  EXPECT_TRUE(Ui().comicShowing());
}

TEST_F(MenuComicTest, OtherLevelsNeverShowIt) {
  StartGame();
  Ui().SetLevelValue(2);
  Frames(1);
  EXPECT_FALSE(Ui().comicShowing());
  EXPECT_FALSE(Shown("Comics0"));
  EXPECT_TRUE(Shown("StartScreen"));
}

TEST_F(MenuComicTest, EachPressTurnsOnePage) {
  StartGame();
  ChooseFromTheTown(1);
  ASSERT_EQ(Ui().comicPage(), 1);
  // A tap anywhere: the press turns the page, the release does nothing more.
  engine::Input::InjectPointer({300, 300}, true);
  Frames(1);
  engine::Input::InjectPointer({300, 300}, false);
  Frames(1);
  EXPECT_EQ(Ui().comicPage(), 2);
  EXPECT_FALSE(Shown("Comics1"));
  EXPECT_TRUE(Shown("Comics2"));
  // A slow frame holds several physics steps: still one page for one press.
  engine::Input::InjectKey(Key::Space, true);
  engine::Runtime::Frame(0.1);
  engine::Input::InjectKey(Key::Space, false);
  Frames(1);
  EXPECT_EQ(Ui().comicPage(), 3);
  // Held down, a key turns no further pages.
  engine::Input::InjectKey(Key::Return, true);
  Frames(5);
  engine::Input::InjectKey(Key::Return, false);
  Frames(1);
  // That was the last page: level 1 starts.
  EXPECT_FALSE(Ui().comicShowing());
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(Hud().Leveltxt->text(), "Level 1");
}

TEST_F(MenuComicTest, TheBackKeySkipsTheRestAndStartsTheLevel) {
  StartGame();
  ChooseFromTheTown(1);
  ASSERT_TRUE(Ui().comicShowing());
  Press(Key::Escape);
  EXPECT_FALSE(Ui().comicShowing());
  EXPECT_FALSE(Shown("Comics0"));
  EXPECT_FALSE(Shown("Comics1"));
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_FALSE(Shown("LeaveConfirm")) << "the same press does nothing more";
  EXPECT_TRUE(Shown("StartScreen"));
}

TEST_F(MenuComicTest, AOnePageComicEndsOnTheFirstPress) {
  StartGame();
  Ui().Comics.resize(2);
  Ui().SetLevelValue(1);
  Frames(1);
  ASSERT_TRUE(Ui().comicShowing());
  Press(Key::Space);
  EXPECT_FALSE(Ui().comicShowing());
  EXPECT_FALSE(Shown("Comics0"));
  EXPECT_FALSE(Shown("Comics1"));
  EXPECT_TRUE(Shown("StartScreen"));
}

TEST_F(MenuComicTest, TheKeyThatChoseTheLevelTurnsNoPage) {
  StartGame();
  Tap("MainMenuPlayButton");
  Tap("TownWorldButton");
  engine::UISystem::SetFocus(Named("LevelButton1")->GetComponent<engine::Button>());
  Press(Key::Return);
  ASSERT_TRUE(Ui().comicShowing());
  EXPECT_EQ(Ui().comicPage(), 1);
}

}  // namespace
