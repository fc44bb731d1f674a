#pragma once
// The autoplay bot's judgement during play, apart from the game: given where the player and the
// balls are, which way to walk and whether to fire. It looks a short moment ahead: for walking
// left, standing and walking right it follows every ball (falling, bouncing off the floor and the
// walls) and the player, and keeps to the choices that stay clear of every ball; among those it
// walks under the ball its shot would reach first.
#include <span>

#include "engine/core/Math.h"

namespace autoplay {

struct BallView {
  engine::Vec2 position;
  engine::Vec2 velocity;
  float radius = 0.5f;
  float gravity = 9.81f;  // downward acceleration, units/s²
};

struct PlayerView {
  float x = 0;            // centre
  float muzzleX = 0.45f;  // where the shot starts
  float muzzleY = -2.55f;
  bool shotBusy = false;  // the one shot is still in flight
  bool immune = false;    // balls pass through it (the grace after each activation)
};

// The field as the level lays it out.
struct Field {
  float groundY = -3.8f;
  float wallX = 9.0f;  // inner faces at ±wallX
  float playerHalfWidth = 0.35f;
  float playerHeight = 1.35f;
  float playerSpeed = 5.0f;
  float shotSpeed = 16.0f;
  float lookAhead = 0.9f;  // seconds
  float margin = 0.2f;     // kept clear around the player
};

struct Decision {
  int walk = 0;  // -1 left, 0 stand, 1 right
  bool fire = false;
};

Decision Decide(const PlayerView& player, std::span<const BallView> balls, const Field& field = {});

// Where a ball is after `t` seconds, bouncing off the floor and the walls.
engine::Vec2 Predict(const BallView& ball, float t, const Field& field);

}  // namespace autoplay
