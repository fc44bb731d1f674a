// The shield bubble: immunity on its first showing only, the burst, and the removal.
#include <gtest/gtest.h>

#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Utils/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/GamePlayScripts/PoolingPlayerControllerFixture.h"
#include "shieldFlick.h"

namespace playertest {
namespace {

// The helpers look the bubble, its script and its burst up through the controller on each call. A
// burst bubble stays an active object with its sprite off, which is why SpriteOn and activeSelf
// are checked separately.
class ShieldFlickTest : public PlayerTest {
 protected:
  GameObject& Bubble() const { return *Controller().Shields_Object; }
  shieldFlick& Flick() const { return *Bubble().GetComponent<shieldFlick>(); }
  GameObject& Burst() const { return *Flick().BubblepopAnim; }
  bool SpriteOn() const { return Bubble().GetComponent<engine::SpriteRenderer>()->enabled(); }
  // Calls the collision handler directly with a made-up collision, so the burst needs no physics
  // step and has happened by the next line.
  void BallOnBubble() {
    Flick().OnCollisionEnter2D(engine::Collision2D{Thing("Ball", "Ball"), nullptr, nullptr});
  }
  static bool Immune() {
    return Layers::GetIgnoreLayerCollision(8, 9) && Layers::GetIgnoreLayerCollision(15, 9);
  }
  // Not the opposite of Immune: when just one of the two layer pairs is ignored, as during the
  // grace, both helpers return false.
  static bool Vulnerable() {
    return !Layers::GetIgnoreLayerCollision(8, 9) && !Layers::GetIgnoreLayerCollision(15, 9);
  }
};

TEST_F(ShieldFlickTest, FirstShowingMakesThePlayerImmuneAndTheBubbleFollows) {
  // The grace also lets layers 8 and 9 pass each other, so it has to be over before any immunity
  // can be put down to the shield.
  PastGrace();
  ASSERT_TRUE(Vulnerable());
  Controller().ShieldTurnOn(true);
  Frames(1);
  EXPECT_TRUE(Immune());
  Controller().JSbuttonDown(1);
  // The positions are compared exactly after twenty frames of walking, so a bubble trailing by
  // even one frame would fail.
  Frames(20);
  EXPECT_EQ(Bubble().transform().position(), player->transform().position());
}

TEST_F(ShieldFlickTest, ABallBurstsItAndTwoSecondsLaterItIsGoneWithTheImmunity) {
  PastGrace();
  Controller().ShieldTurnOn(true);
  Frames(1);
  log.Clear();
  Flick().OnCollisionEnter2D(engine::Collision2D{Thing("Coin", "Coin"), nullptr, nullptr});  // not a ball
  EXPECT_TRUE(SpriteOn());
  BallOnBubble();
  EXPECT_TRUE(Burst().activeSelf());
  EXPECT_FALSE(SpriteOn());
  EXPECT_EQ(SoundManager::Instance().effectClip(), "Pop");
  Seconds(1.9);
  EXPECT_TRUE(Bubble().activeSelf());
  EXPECT_TRUE(Immune());
  Seconds(0.2);
  EXPECT_FALSE(Bubble().activeSelf());
  EXPECT_FALSE(Burst().activeSelf());
  EXPECT_TRUE(Vulnerable());
}

TEST_F(ShieldFlickTest, MoreBallsWhileBurstScheduleMoreRemovals) {
  PastGrace();
  Controller().ShieldTurnOn(true);
  Frames(1);
  BallOnBubble();
  Seconds(1.0);
  BallOnBubble();
  // Counted from the first hit, the removals fall due at 2.0 and 3.0 seconds. It is now 2.1; one
  // more second leads to 3.1, past the second removal.
  Seconds(1.1);  // the first removal
  EXPECT_FALSE(Bubble().activeSelf());
  // Shown again before the second removal runs: that call takes it away all the same.
  Controller().ShieldTurnOn(true);
  Seconds(1.0);
  EXPECT_FALSE(Bubble().activeSelf());
}

TEST_F(ShieldFlickTest, ShownASecondTimeItGivesNoImmunityAndStaysBurst) {
  PastGrace();
  Controller().ShieldTurnOn(true);
  Frames(1);
  BallOnBubble();
  Seconds(2.1);
  ASSERT_TRUE(Vulnerable());
  Controller().ShieldTurnOn(true);
  Frames(2);
  EXPECT_TRUE(Bubble().activeSelf());
  EXPECT_TRUE(Vulnerable());
  // Showing the object again does not bring back the sprite that the burst switched off, so the
  // bubble is active but unseen.
  EXPECT_FALSE(SpriteOn());
}

TEST_F(ShieldFlickTest, SwitchedOffItsProtectionEndsAtOnceAsItsRemovalWould) {
  PastGrace();
  Controller().ShieldTurnOn(true);
  Frames(1);
  ASSERT_TRUE(Immune());
  Controller().ShieldTurnOn(false);
  EXPECT_FALSE(Bubble().activeSelf());
  EXPECT_TRUE(Vulnerable());
  // Shown again: a second showing gives no immunity of its own, and switching it off changes nothing.
  Controller().ShieldTurnOn(true);
  Frames(1);
  EXPECT_TRUE(Vulnerable());
  Controller().ShieldTurnOn(false);
  EXPECT_TRUE(Vulnerable());
}

TEST_F(ShieldFlickTest, SwitchedOffDuringTheGraceTheGraceStillHolds) {
  // PastGrace is left out on purpose: the grace is still running, and switching the shield off may
  // end only the part of the protection that the grace does not hold.
  Controller().ShieldTurnOn(true);
  Frames(1);
  Controller().ShieldTurnOn(false);
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(8, 9)) << "balls still pass until the grace ends";
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(15, 9));
  PastGrace();
  EXPECT_TRUE(Vulnerable());
}

}  // namespace
}  // namespace playertest
