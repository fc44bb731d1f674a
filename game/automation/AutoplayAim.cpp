#include "automation/AutoplayAim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {
namespace {

constexpr float kStep = 0.02f;
// Far enough ahead for the shot to reach the top of the field.
constexpr float kAimHorizon = 1.2f;
constexpr int kMaxBalls = 64;
constexpr float kNever = std::numeric_limits<float>::infinity();

// One step of a ball's flight, bouncing off the floor and the walls as the level's balls do.
void Advance(engine::Vec2& p, engine::Vec2& v, const BallView& ball, const Field& field, float dt) {
  v.y -= ball.gravity * dt;
  p.x += v.x * dt;
  p.y += v.y * dt;
  if (p.y - ball.radius <= field.groundY && v.y < 0) {
    p.y = field.groundY + ball.radius;
    v.y = -v.y;
  }
  const float limit = field.wallX - ball.radius;
  if ((p.x >= limit && v.x > 0) || (p.x <= -limit && v.x < 0)) v.x = -v.x;
}

bool Touches(engine::Vec2 ball, float radius, float playerX, const Field& field) {
  const float left = playerX - field.playerHalfWidth, right = playerX + field.playerHalfWidth;
  const float bottom = field.groundY, top = field.groundY + field.playerHeight;
  const float cx = std::clamp(ball.x, left, right), cy = std::clamp(ball.y, bottom, top);
  const float dx = ball.x - cx, dy = ball.y - cy, reach = radius + field.margin;
  return dx * dx + dy * dy < reach * reach;
}

}  // namespace

engine::Vec2 Predict(const BallView& ball, float t, const Field& field) {
  engine::Vec2 p = ball.position, v = ball.velocity;
  for (float done = 0; done + 1e-6f < t; done += kStep) Advance(p, v, ball, field, std::min(kStep, t - done));
  return p;
}

Decision Decide(const PlayerView& player, std::span<const BallView> balls, const Field& field) {
  Decision decision;
  const size_t count = std::min<size_t>(balls.size(), kMaxBalls);
  if (count == 0) return decision;

  engine::Vec2 pos[kMaxBalls], vel[kMaxBalls];
  float interceptX[kMaxBalls];
  bool intercepted[kMaxBalls] = {};
  float firstHit[3] = {kNever, kNever, kNever};  // per walk choice: when it would touch a ball
  const float minX = -field.wallX + field.playerHalfWidth, maxX = field.wallX - field.playerHalfWidth;
  for (size_t i = 0; i < count; ++i) {
    pos[i] = balls[i].position;
    vel[i] = balls[i].velocity;
  }

  const float horizon = std::max(field.lookAhead, kAimHorizon);
  const float top = field.groundY + field.playerHeight;
  // The bot looks every frame: a ball it has nothing more to learn from is no longer followed, and
  // the look ends once every ball is. The choices come out as if every ball were followed throughout.
  size_t followed = count;
  bool done[kMaxBalls] = {};
  for (float t = 0; t <= horizon && followed > 0; t += kStep) {
    const float shotY = player.muzzleY + field.shotSpeed * t;
    const bool watching = t <= field.lookAhead && !player.immune &&
                          (firstHit[0] == kNever || firstHit[1] == kNever || firstHit[2] == kNever);
    for (size_t i = 0; i < count; ++i) {
      if (done[i]) continue;
      if (intercepted[i] && !watching) {
        done[i] = true;
        --followed;
        continue;
      }
      // The shot's head, fired now, meets the ball's underside.
      if (!intercepted[i] && pos[i].y > player.muzzleY && shotY >= pos[i].y - balls[i].radius * 0.5f) {
        intercepted[i] = true;
        interceptX[i] = pos[i].x;
      }
      // A ball more than a reach above the player's head touches no walk choice: no need to ask.
      if (watching && pos[i].y - top < balls[i].radius + field.margin) {
        for (int w = 0; w < 3; ++w) {
          if (firstHit[w] != kNever) continue;
          const float x =
              std::clamp(player.x + static_cast<float>(w - 1) * field.playerSpeed * t, minX, maxX);
          if (Touches(pos[i], balls[i].radius, x, field)) firstHit[w] = t;
        }
      }
      Advance(pos[i], vel[i], balls[i], field, kStep);
    }
  }

  // The ball the shot would reach soonest from where the player stands; walk under it.
  float bestGap = kNever, targetX = player.muzzleX;
  for (size_t i = 0; i < count; ++i) {
    if (!intercepted[i]) continue;
    const float gap = std::fabs(interceptX[i] - player.muzzleX);
    if (gap <= balls[i].radius * 0.8f + 0.1f && !player.shotBusy) decision.fire = true;
    if (gap < bestGap) {
      bestGap = gap;
      targetX = interceptX[i];
    }
  }
  int wanted = 0;
  if (targetX > player.muzzleX + 0.15f) wanted = 1;
  if (targetX < player.muzzleX - 0.15f) wanted = -1;

  // Stay clear first: the wanted way if it is safe, else standing, else whichever touches last.
  auto safe = [&](int walk) { return firstHit[walk + 1] == kNever; };
  if (safe(wanted)) {
    decision.walk = wanted;
  } else if (safe(0)) {
    decision.walk = 0;
  } else if (safe(-wanted) && wanted != 0) {
    decision.walk = -wanted;
  } else {
    int best = 0;
    for (int w = -1; w <= 1; ++w) {
      if (firstHit[w + 1] > firstHit[best + 1]) best = w;
    }
    decision.walk = best;
  }
  return decision;
}

}  // namespace autoplay
