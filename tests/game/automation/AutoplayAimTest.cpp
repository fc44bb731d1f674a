// The bot's judgement on made-up fields: where it walks, when it fires, when it steps away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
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

// The look ahead written the plain way: each ball followed on its own over the whole horizon, one
// float at a time. The bot's look must choose exactly as this does, or recorded runs replay wrong.
Decision PlainDecide(const PlayerView& player, std::vector<BallView> balls, const Field& field) {
  constexpr float kStep = 0.02f, kNever = std::numeric_limits<float>::infinity();
  if (balls.size() > 64) balls.resize(64);
  float firstHit[3] = {kNever, kNever, kNever};
  std::vector<bool> met(balls.size(), false);
  std::vector<float> metX(balls.size(), 0);
  const float minX = -field.wallX + field.playerHalfWidth, maxX = field.wallX - field.playerHalfWidth;
  for (size_t i = 0; i < balls.size(); ++i) {
    const BallView& b = balls[i];
    engine::Vec2 p = b.position, v = b.velocity;
    for (float t = 0; t <= std::max(field.lookAhead, 1.2f); t += kStep) {
      if (!met[i] && p.y > player.muzzleY && player.muzzleY + field.shotSpeed * t >= p.y - b.radius * 0.5f) {
        met[i] = true;
        metX[i] = p.x;
      }
      if (t <= field.lookAhead && !player.immune) {
        for (int w = 0; w < 3; ++w) {
          const float x =
              std::clamp(player.x + static_cast<float>(w - 1) * field.playerSpeed * t, minX, maxX);
          const float cx = std::clamp(p.x, x - field.playerHalfWidth, x + field.playerHalfWidth);
          const float cy = std::clamp(p.y, field.groundY, field.groundY + field.playerHeight);
          const float dx = p.x - cx, dy = p.y - cy, reach = b.radius + field.margin;
          if (dx * dx + dy * dy < reach * reach) firstHit[w] = std::min(firstHit[w], t);
        }
      }
      v.y -= b.gravity * kStep;
      p.x += v.x * kStep;
      p.y += v.y * kStep;
      if (p.y - b.radius <= field.groundY && v.y < 0) {
        p.y = field.groundY + b.radius;
        v.y = -v.y;
      }
      const float limit = field.wallX - b.radius;
      if ((p.x >= limit && v.x > 0) || (p.x <= -limit && v.x < 0)) v.x = -v.x;
    }
  }
  Decision d;
  float bestGap = kNever, targetX = player.muzzleX;
  for (size_t i = 0; i < balls.size(); ++i) {
    if (!met[i]) continue;
    const float gap = std::fabs(metX[i] - player.muzzleX);
    if (gap <= balls[i].radius * 0.8f + 0.1f && !player.shotBusy) d.fire = true;
    if (gap < bestGap) {
      bestGap = gap;
      targetX = metX[i];
    }
  }
  const int wanted = targetX > player.muzzleX + 0.15f ? 1 : targetX < player.muzzleX - 0.15f ? -1 : 0;
  auto safe = [&](int w) { return firstHit[w + 1] == kNever; };
  if (safe(wanted)) {
    d.walk = wanted;
  } else if (safe(0)) {
    d.walk = 0;
  } else if (wanted != 0 && safe(-wanted)) {
    d.walk = -wanted;
  } else {
    for (int w = -1; w <= 1; ++w) {
      if (firstHit[w + 1] > firstHit[d.walk + 1]) d.walk = w;
    }
  }
  return d;
}

TEST(AutoplayAimTest, ChoosesAsFollowingEachBallOnItsOwn) {
  // Busy fields like level 30's, crowded ones past the bot's limit, and low balls around the player.
  std::mt19937 rng(20261224);
  std::uniform_real_distribution<float> across(-9.5f, 9.5f), height(-4.0f, 6.0f), speed(-12, 12),
      radius(0.1f, 1.6f), unit(0, 1);
  const Field field;
  int fired = 0, walked = 0, stood = 0;
  for (int n = 0; n < 4000; ++n) {
    PlayerView p = PlayerAt(across(rng) * 0.95f);
    p.muzzleY += (unit(rng) - 0.5f) * 0.2f;
    p.shotBusy = unit(rng) < 0.3f;
    p.immune = unit(rng) < 0.15f;
    std::vector<BallView> balls(n % 40 == 0 ? rng() % 80 : rng() % 20);
    for (BallView& b : balls) {
      b = Ball(across(rng), height(rng), speed(rng), speed(rng), radius(rng));
      b.gravity = unit(rng) < 0.1f ? 0 : 9.81f * (0.5f + unit(rng));
      if (n % 3 == 0) b.position.y = field.groundY + b.radius + unit(rng) * 2.5f;
    }
    const Decision want = PlainDecide(p, balls, field), got = Decide(p, balls, field);
    ASSERT_EQ(got.walk, want.walk) << "field " << n;
    ASSERT_EQ(got.fire, want.fire) << "field " << n;
    fired += want.fire;
    walked += want.walk != 0;
    stood += want.walk == 0 && !balls.empty();
  }
  // The fields exercise every kind of choice.
  EXPECT_GT(fired, 100);
  EXPECT_GT(walked, 1000);
  EXPECT_GT(stood, 100);
}

}  // namespace
