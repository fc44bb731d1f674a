// Fire input while the level stands frozen, through the real scenes and keys: on the start screen
// and on the pause screen Space and W do nothing; once play runs they fire.
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using scenetest::SceneTest;

class FrozenFireTest : public SceneTest {
 protected:
  static engine::GameObject& Shot() { return *PoolingPlayerController::Instance().projectile(); }
  // Both fire keys, then a few frames: whether a shot left, and what it cost.
  static bool FiresAtAll() {
    const int points = Game().Points();
    for (Key key : {Key::Space, Key::W}) Press(key);
    Frames(3);
    return Shot().activeSelf() || Game().Points() != points;
  }
};

TEST_F(FrozenFireTest, FireKeysDoNothingBeforePlayOrWhilePaused) {
  StartGame();
  StartLevelFromCommandLine(1);
  Frames(2);
  ASSERT_TRUE(Shown("StartScreen"));
  Game().AddPoints(10);
  EXPECT_FALSE(FiresAtAll()) << "on the start screen";

  Tap("PlayButton");
  Seconds(1);
  Tap("PauseButton");
  ASSERT_TRUE(Game().Paused());
  EXPECT_FALSE(FiresAtAll()) << "on the pause screen";
  EXPECT_EQ(Game().Points(), 10);

  Tap("PlayButton");
  Press(Key::Space);
  EXPECT_TRUE(Shot().activeSelf()) << "playing again, Space fires";
  EXPECT_EQ(Game().Points(), 9);
}

}  // namespace
