#pragma once
// The physics layers of the game, one name each and the only place their numbers are written.
// Unscoped on purpose: objects and the layer matrix take plain layer numbers.
enum PhysicsLayer : int {
  kDefaultLayer = 0,
  kBallLayer = 8,
  kPlayerLayer = 9,
  kFloorLayer = 10,
  kShotLayer = 11,
  kEnemyLayer = 12,
  kRockLayer = 13,
  kCoinLayer = 14,
  kBlockLayer = 15,  // the barricades; a shield lets the player pass them
  // The bubble's own layer: it meets balls and nothing else (not the player it wraps, not the shot
  // leaving from inside it, not the coin).
  kShieldLayer = 16,
};
