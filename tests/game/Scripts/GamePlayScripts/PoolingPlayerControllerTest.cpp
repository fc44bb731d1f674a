// Walking, the move buttons, the scenery scroll, the activation sequence and the revive.
#include <gtest/gtest.h>

#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Utils/Layers.h"
#include "engine/input/Input.h"
#include "game/Scripts/GamePlayScripts/PoolingPlayerControllerFixture.h"

namespace playertest {
namespace {

using engine::Input;
using engine::Key;

// The share of the player's step that each scenery layer moves, indexed like the fixture's layers.
// A walk of 72 frames covers 6 units, so the layers shift by 0.06, 0.18, 0.48 and 0.48.
constexpr float kFactors[4] = {0.01f, 0.03f, 0.08f, 0.08f};

// The activation has already happened in SetUp. Its lines can still be read because the capture is
// a member of the fixture and so exists before SetUp runs.
TEST_F(PlayerTest, ActivationLogsTheSchemeMakesOneIdleCopyAndStartsTheGrace) {
  EXPECT_TRUE(log.ContainsDebug("TouchToMove"));  // the menu's default scheme, by name
  ASSERT_NE(Shot(), nullptr);
  EXPECT_FALSE(Shot()->activeSelf());
  EXPECT_EQ(Shot()->transform().parent(), Controller().bullet->parent());
  EXPECT_EQ(CountObjects("Bullet"), 2);  // the template and its copy
  EXPECT_TRUE(Param("IsIdle"));
  EXPECT_TRUE(Controller()._revivingpause);
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(8, 9));
  PastGrace();
  EXPECT_FALSE(Controller()._revivingpause);
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));
}

TEST_F(PlayerTest, HoldingRightWalksRightScrollsTheSceneryAndResendsEveryHalfSecond) {
  const float x0 = X();
  // Drops the lines from the activation, so the counts below start with the press itself: one at
  // once, then one for each re-send.
  log.Clear();
  Controller().JSbuttonDown(1);
  EXPECT_EQ(Count("dragval1"), 1);
  EXPECT_EQ(Count("True"), 1);
  const int frames = 72;  // 1.2 s: the press, then re-sends at 0.5 s and 1.0 s
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    ASSERT_FLOAT_EQ(Speed(), 1) << i;
    ASSERT_FALSE(Param("IsIdle")) << i;
  }
  EXPECT_NEAR(X() - x0, frames * kStep, 1e-3);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(LayerX(i), frames * kStep * kFactors[i], 1e-4) << i;
  EXPECT_EQ(Count("dragval1"), 3);
  EXPECT_EQ(Count("True"), 3);
  EXPECT_FLOAT_EQ(Controller().moveInput(), 1);
}

// The release clears the move input at once, but the animator is checked one frame later. That
// frame must not add a last step, so the position is read between the release and the frame.
TEST_F(PlayerTest, ReleasingStopsAtTheEndOfThatFrame) {
  Controller().JSbuttonDown(-1);
  EXPECT_TRUE(log.ContainsDebug("dragval-1"));
  Frames(5);
  EXPECT_FLOAT_EQ(Speed(), -1);
  log.Clear();
  Controller().JSbuttonDown(0);
  EXPECT_TRUE(log.ContainsDebug("dragval0"));
  EXPECT_TRUE(log.ContainsDebug("False"));
  EXPECT_FLOAT_EQ(Controller().moveInput(), 0);
  EXPECT_FALSE(Controller().moveHeld());
  const float x = X();
  Frames(1);
  EXPECT_TRUE(Param("IsIdle"));
  EXPECT_FLOAT_EQ(Speed(), 0);
  EXPECT_FLOAT_EQ(X(), x);
  EXPECT_TRUE(Controller().moveLatched());  // latched for good
}

// The two inputs neither cancel out nor add up: three frames give three steps to the left, and the
// scenery follows the same direction.
TEST_F(PlayerTest, KeyboardLeftWinsOverTheRightButton) {
  Input::InjectKey(Key::Left, true);
  Controller().JSbuttonDown(1);
  const float x0 = X();
  Frames(3);
  EXPECT_NEAR(X() - x0, -3 * kStep, 1e-4);
  EXPECT_FLOAT_EQ(Speed(), -1);
  EXPECT_NEAR(LayerX(2), -3 * kStep * kFactors[2], 1e-5);
}

// Arrow keys move the figure without setting the button's move input. The position advances by the
// full four steps, yet the idle flag and the zero speed are what remain after the frame.
TEST_F(PlayerTest, KeyboardWalkingAloneEndsEachFrameIdle) {
  Input::InjectKey(Key::Right, true);
  const float x0 = X();
  Frames(4);
  EXPECT_NEAR(X() - x0, 4 * kStep, 1e-4);
  EXPECT_TRUE(Param("IsIdle"));
  EXPECT_FLOAT_EQ(Speed(), 0);
}

TEST_F(PlayerTest, InsideAWallTriggerThePlayerWalksButTheSceneryStays) {
  GameObject* wall = Thing("WallRight", "Wall");
  GameObject* other = Thing("Zone", "Untagged");
  // The untagged overlap is entered first and never left, so the scrolling that resumes at the end
  // also shows that this zone has no effect.
  Overlap(*other, true);  // only "Wall" stops the scenery
  Overlap(*wall, true);
  Controller().JSbuttonDown(1);
  const float x0 = X();
  Frames(10);
  EXPECT_NEAR(X() - x0, 10 * kStep, 1e-4);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(LayerX(i), 0) << i;
  Overlap(*wall, false);
  Frames(10);
  // Just the ten frames after leaving the wall count: 10 * 0.083 * 0.08, or about 0.067. Steps
  // taken inside the wall are not made up for.
  EXPECT_NEAR(LayerX(3), 10 * kStep * kFactors[3], 1e-5);
}

TEST_F(PlayerTest, AfterAHitTheUpdateStopsButTheButtonsStillTurnTheFigure) {
  PastGrace();
  GameObject* ball = Thing("Ball", "Ball");
  Touch(*ball);
  EXPECT_FALSE(Controller().enabled());
  EXPECT_EQ(Controller().walkFactor(), 0);
  // The button handler sets the animator by itself, so it still works on a disabled controller.
  // Moving the figure is left to the update, which no longer runs, and so the position stays put.
  Controller().JSbuttonDown(1);
  EXPECT_FLOAT_EQ(Speed(), 1);
  EXPECT_FALSE(Param("IsIdle"));
  Input::InjectKey(Key::Right, true);
  const float x = X();
  Frames(10);
  EXPECT_FLOAT_EQ(X(), x);
  EXPECT_EQ(LayerX(0), 0);
}

TEST_F(PlayerTest, ReviveMakesASecondCopyAndStartsTheGraceAgainKeepingTheMoveInput) {
  // Pressed before the hit and not released afterwards, so the checks after the revive can tell a
  // kept input from one that was reset.
  Controller().JSbuttonDown(1);
  PastGrace();
  GameObject* firstCopy = Shot();
  Touch(*Thing("Ball", "Ball"));
  Seconds(2.1);  // DieAnim: the player is gone
  ASSERT_FALSE(player->activeSelf());
  // The layers must collide again before the revive; otherwise finding them ignored below would
  // not show that the revive started a new grace period.
  ASSERT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));

  Level().RevivePlayer();
  EXPECT_TRUE(player->activeSelf());
  EXPECT_TRUE(Controller().enabled());
  // The revive makes a new copy and leaves the old one in existence, so a pointer taken from
  // Shot() before a revive no longer names the shot in use.
  EXPECT_NE(Shot(), firstCopy);
  EXPECT_EQ(CountObjects("Bullet"), 3);  // the template, the old copy and the new one
  EXPECT_TRUE(Controller()._revivingpause);
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(Controller().walkFactor(), 1);
  EXPECT_TRUE(Controller().moveLatched());
  EXPECT_TRUE(Controller().moveHeld());
  EXPECT_FLOAT_EQ(Controller().moveInput(), 1);
  // The animator starts over: no dying pose on the revived player.
  EXPECT_FALSE(Param("IsDie"));

  Touch(*Thing("Ball", "Ball"));  // inside the new grace period
  EXPECT_TRUE(Controller().enabled());
  const float x = X();
  Frames(6);
  EXPECT_NEAR(X() - x, 6 * kStep, 1e-4);  // the held button walks on
  PastGrace();
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));
}

// The four children of the controls object are the sets, and a scheme shows exactly one of them:
// child 0 for the buttons, child 3 for touch.
TEST_F(PlayerTest, ControlsShowTheSetOfTheChosenScheme) {
  struct Case {
    Constants::controllerType scheme;
    int shown;
  };
  const Case cases[] = {{Constants::controllerType::Buttons, 0}, {Constants::controllerType::TouchToMove, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.scheme));
    // SetControllerUI takes the scheme from the UI controller, so it has to be stored there before
    // the call.
    UIController::Instance()._CT = c.scheme;
    Controller().SetControllerUI();
    GameObject& controls = *Controller().Controller;
    EXPECT_TRUE(controls.activeSelf());
    EXPECT_EQ(Controller().controlScheme(), c.scheme);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(controls.transform().GetChild(i)->gameObject().activeSelf(), i == c.shown) << i;
    Controller().HideControllers();
    EXPECT_FALSE(controls.activeSelf());
    // The next activation hides every set again.
    player->SetActive(false);
    player->SetActive(true);
    for (int i = 0; i < 4; ++i)
      EXPECT_FALSE(controls.transform().GetChild(i)->gameObject().activeSelf()) << i;
  }
}

}  // namespace
}  // namespace playertest
