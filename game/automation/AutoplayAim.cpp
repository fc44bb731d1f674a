#include "automation/AutoplayAim.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

namespace autoplay {
namespace {

constexpr float kStep = 0.02f;
// Far enough ahead for the shot to reach the top of the field.
constexpr float kAimHorizon = 1.2f;
constexpr size_t kMaxBalls = 64;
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

// The look ahead runs every frame over every ball, so it follows N balls side by side, one in each
// lane of a vector. Each lane is worked out exactly as a lone float would be (the same operations
// in the same order, no fused multiply-add), so the choices are the same as one ball at a time.
template <size_t N>
struct Group {
  typedef float Lanes __attribute__((vector_size(N * sizeof(float))));
  typedef int Mask __attribute__((vector_size(N * sizeof(int))));  // -1 where true
  Lanes px, py, vx, vy, interceptX;
  Mask met, real;
  // Per ball, worked out once as each step would: radius * 0.5, radius + margin, groundY + radius,
  // wallX - radius, gravity * step.
  Lanes radius, halfRadius, reach, floorY, limit, fall;
};

#define SPLITSHOT_LANES [[gnu::always_inline]] inline

// Vectors go by reference: passing eight lanes by value would differ between processors.
template <typename Mask>
SPLITSHOT_LANES bool Any(const Mask& m) {
  if constexpr (sizeof(Mask) == 32) {
    const auto half = __builtin_shufflevector(m, m, 0, 1, 2, 3) | __builtin_shufflevector(m, m, 4, 5, 6, 7);
    return Any(half);
  } else {
#if defined(__x86_64__)
    // The lanes' sign bits at once: lane by lane the test costs more than the rest of a step.
    typedef float Bits __attribute__((vector_size(16)));
    return __builtin_ia32_movmskps(std::bit_cast<Bits>(m)) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) != 0;
#endif
  }
}

// std::clamp lane by lane, with its comparisons.
template <typename Lanes>
SPLITSHOT_LANES void Clamp(const Lanes& v, float lo, float hi, Lanes& out) {
  const Lanes low = Lanes{} + lo, high = Lanes{} + hi;
  out = v < low ? low : (high < v ? high : v);
}

template <size_t N>
SPLITSHOT_LANES void Advance(Group<N>& g, const Field& field) {
  g.vy = g.vy - g.fall;
  g.px = g.px + g.vx * kStep;
  g.py = g.py + g.vy * kStep;
  const auto floor = (g.py - g.radius <= field.groundY) & (g.vy < 0);
  g.py = floor ? g.floorY : g.py;
  g.vy = floor ? -g.vy : g.vy;
  const auto wall = ((g.px >= g.limit) & (g.vx > 0)) | ((g.px <= -g.limit) & (g.vx < 0));
  g.vx = wall ? -g.vx : g.vx;
}

// Which balls touch the player's box (widened by the margin) when it stands at `playerX`. The
// height's share is the same for every walk choice, so the caller works it out once: `dy2` is
// dy * dy and `reach2` reach * reach, as Touches in one piece would have them.
template <size_t N>
SPLITSHOT_LANES void Touches(const Group<N>& g, float playerX, const Field& field,
                             const typename Group<N>::Lanes& dy2, const typename Group<N>::Lanes& reach2,
                             typename Group<N>::Mask& out) {
  const float left = playerX - field.playerHalfWidth, right = playerX + field.playerHalfWidth;
  typename Group<N>::Lanes cx;
  Clamp(g.px, left, right, cx);
  const auto dx = g.px - cx;
  out = dx * dx + dy2 < reach2;
}

template <size_t N>
SPLITSHOT_LANES Decision DecideIn(const PlayerView& player, std::span<const BallView> balls,
                                  const Field& field) {
  Decision decision;
  const size_t count = std::min(balls.size(), kMaxBalls);
  if (count == 0) return decision;

  Group<N> groups[kMaxBalls / N];
  const size_t groupCount = (count + N - 1) / N;
  for (size_t i = 0; i < groupCount * N; ++i) {
    Group<N>& g = groups[i / N];
    const size_t lane = i % N;
    const bool real = i < count;
    const BallView ball = real ? balls[i] : BallView{};
    g.px[lane] = ball.position.x;
    g.py[lane] = ball.position.y;
    g.vx[lane] = ball.velocity.x;
    g.vy[lane] = ball.velocity.y;
    const float gravity = real ? ball.gravity : 0;
    g.radius[lane] = ball.radius;
    g.halfRadius[lane] = ball.radius * 0.5f;
    g.reach[lane] = ball.radius + field.margin;
    g.floorY[lane] = field.groundY + ball.radius;
    g.limit[lane] = field.wallX - ball.radius;
    g.fall[lane] = gravity * kStep;
    g.interceptX[lane] = 0;
    g.met[lane] = real ? 0 : -1;  // an empty lane has nothing to meet
    g.real[lane] = real ? -1 : 0;
  }

  float firstHit[3] = {kNever, kNever, kNever};  // per walk choice: when it would touch a ball
  const float minX = -field.wallX + field.playerHalfWidth, maxX = field.wallX - field.playerHalfWidth;
  const float horizon = std::max(field.lookAhead, kAimHorizon);
  const float top = field.groundY + field.playerHeight;
  // While the player is watched every ball is followed; after that a ball only until the shot meets
  // it, and the look ends once every ball is met.
  for (float t = 0; t <= horizon; t += kStep) {
    const float shotY = player.muzzleY + field.shotSpeed * t;
    const bool watching = t <= field.lookAhead && !player.immune &&
                          (firstHit[0] == kNever || firstHit[1] == kNever || firstHit[2] == kNever);
    if (!watching) {
      typename Group<N>::Mask unmet = {};
      for (size_t k = 0; k < groupCount; ++k) unmet |= ~groups[k].met;
      if (!Any(unmet)) break;
    }
    for (size_t k = 0; k < groupCount; ++k) {
      Group<N>& g = groups[k];
      // The shot's head, fired now, meets the ball's underside.
      const auto meets = ~g.met & (g.py > player.muzzleY) & (shotY >= g.py - g.halfRadius);
      g.interceptX = meets ? g.px : g.interceptX;
      g.met |= meets;
      if (watching) {
        // A ball more than a reach above the player's head touches no walk choice: no need to ask.
        const auto near = g.real & (g.py - top < g.reach);
        if (Any(near)) {
          typename Group<N>::Lanes cy;
          Clamp(g.py, field.groundY, top, cy);
          const auto dy = g.py - cy;
          const auto dy2 = dy * dy;
          const auto reach2 = g.reach * g.reach;
          for (int w = 0; w < 3; ++w) {
            if (firstHit[w] != kNever) continue;
            const float x =
                std::clamp(player.x + static_cast<float>(w - 1) * field.playerSpeed * t, minX, maxX);
            typename Group<N>::Mask touches;
            Touches(g, x, field, dy2, reach2, touches);
            if (Any(near & touches)) firstHit[w] = t;
          }
        }
      }
      Advance(g, field);
    }
  }

  float interceptX[kMaxBalls];
  bool intercepted[kMaxBalls];
  for (size_t i = 0; i < count; ++i) {
    interceptX[i] = groups[i / N].interceptX[i % N];
    intercepted[i] = groups[i / N].met[i % N] != 0;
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

#if defined(__x86_64__)
// Eight lanes where the processor has them.
[[gnu::target("avx2")]] Decision DecideWide(const PlayerView& player, std::span<const BallView> balls,
                                            const Field& field) {
  return balls.size() > 4 ? DecideIn<8>(player, balls, field) : DecideIn<4>(player, balls, field);
}
#endif

}  // namespace

engine::Vec2 Predict(const BallView& ball, float t, const Field& field) {
  engine::Vec2 p = ball.position, v = ball.velocity;
  for (float done = 0; done + 1e-6f < t; done += kStep) Advance(p, v, ball, field, std::min(kStep, t - done));
  return p;
}

Decision Decide(const PlayerView& player, std::span<const BallView> balls, const Field& field) {
#if defined(__x86_64__)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) return DecideWide(player, balls, field);
#endif
  return DecideIn<4>(player, balls, field);
}

}  // namespace autoplay
