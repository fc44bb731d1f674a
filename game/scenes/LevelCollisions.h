#pragma once
// Which layers of a level pass through each other: every pair the level keeps for its whole
// length, set in one place as its scene is built. Only the player's pairs change during play (its
// grace after a start or a revive, the shield, the level's end); their behaviours flip them.
struct EnemyKind;

// `enemies` is the level's kind, or null (no enemies, the duel).
void SetLevelCollisions(const EnemyKind* enemies);
