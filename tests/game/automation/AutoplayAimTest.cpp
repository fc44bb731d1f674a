// The bot's judgement on made-up fields: where it walks, when it fires, when it steps away.
#include <gtest/gtest.h>

#include <vector>

#include "automation/AutoplayAim.h"

namespace {

using autoplay::BallView;
using autoplay::Decide;
using autoplay::Decision;
using autoplay::Field;
using autoplay::PlayerView;

PlayerView PlayerAt(float x) {
  PlayerView p;
  p.x = x;
  p.muzzleX = x + 0.45f;
  p.muzzleY = -3.8f + 1.25f;
  return p;
}

BallView Ball(float x, float y, float vx = 0, float vy = 0, float radius = 0.75f) {
  BallView b;
  b.position = {x, y};
  b.velocity = {vx, vy};
  b.radius = radius;
  return b;
}

TEST(AutoplayAimTest, NoBallsNoMoveNoShot) {
  const Decision d = Decide(PlayerAt(0), {});
  EXPECT_EQ(d.walk, 0);
  EXPECT_FALSE(d.fire);
}

TEST(AutoplayAimTest, WalksUnderAHighBallAndFiresOnceUnderIt) {
  struct Case {
    float playerX;
    float ballX;
    int walk;
    bool fire;
  };
  const Case cases[] = {
      {0, 5, 1, false},      // far right: walk right
      {0, -5, -1, false},    // far left: walk left
      {-0.45f, 0, 0, true},  // the muzzle is under it: fire
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ballX);
    const std::vector<BallView> balls{Ball(c.ballX, 3, 0, 0)};
    const Decision d = Decide(PlayerAt(c.playerX), balls);
    EXPECT_EQ(d.walk, c.walk);
    EXPECT_EQ(d.fire, c.fire);
  }
}

TEST(AutoplayAimTest, LeadsAMovingBall) {
  // The shot needs about a third of a second to climb; a ball moving right at 3 is met further right.
  const std::vector<BallView> balls{Ball(0, 3, 3, 0)};
  EXPECT_FALSE(Decide(PlayerAt(-0.45f), balls).fire);
  EXPECT_TRUE(Decide(PlayerAt(0.6f), balls).fire);
}

TEST(AutoplayAimTest, DoesNotFireWhileTheShotIsInFlight) {
  PlayerView p = PlayerAt(-0.45f);
  p.shotBusy = true;
  const std::vector<BallView> balls{Ball(0, 3)};
  EXPECT_FALSE(Decide(p, balls).fire);
}

TEST(AutoplayAimTest, StepsAwayFromABallFallingOntoIt) {
  // Falling onto the player's head, a little to its right: get out to the left.
  const std::vector<BallView> balls{Ball(0.5f, -1.0f, 0, -4)};
  EXPECT_EQ(Decide(PlayerAt(0), balls).walk, -1);
  // A ball rolling in low from the left: the player moves off to the right, not towards it.
  const std::vector<BallView> low{Ball(-2.5f, -2.6f, 4, 0, 0.5f)};
  EXPECT_EQ(Decide(PlayerAt(0), low).walk, 1);
}

TEST(AutoplayAimTest, WhileImmuneItKeepsAiming) {
  PlayerView p = PlayerAt(0);
  p.immune = true;
  const std::vector<BallView> balls{Ball(3, -1.0f, 0, -4)};
  EXPECT_EQ(Decide(p, balls).walk, 1);
}

TEST(AutoplayAimTest, PredictedBallsBounceOffTheFloorAndTheWalls) {
  const Field field;
  BallView falling = Ball(0, -2.5f, 0, -10, 0.5f);
  falling.gravity = 0;
  EXPECT_GT(autoplay::Predict(falling, 0.2f, field).y, -3.3f + 0.1f);
  BallView sideways = Ball(8.0f, 0, 5, 0, 0.5f);
  sideways.gravity = 0;
  EXPECT_LT(autoplay::Predict(sideways, 0.4f, field).x, 8.5f);
}

}  // namespace
