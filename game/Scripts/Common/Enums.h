#pragma once
// The game's vocabulary. Values are stored and compared as 32-bit integers.
#include <cstdint>
#include <string_view>

enum class LevelTypes : std::int32_t { TimeBase = 0, Normal = 1, Endless = 2 };
enum class BallSize : std::int32_t { S = 0, M = 1, L = 2, Xl = 3 };
enum class EnemyType : std::int32_t { NoEnemy = 0, EnemyType1 = 1, EnemyType2 = 2, EnemyType3 = 3 };
enum class LevelEnvironment : std::int32_t { Town = 0, SnowVillage = 1 };
enum class UpgradesData : std::int32_t { E_coins = 0, E_fire = 1, E_Shield = 2 };
enum class DailyGoalsTasks : std::int32_t {
  Hitballs = 0,
  getScore = 1,
  HitEnemies = 2,
  PlayDuel = 3,
  playtotalgame = 4,
  gethit = 5,
  CollectCoins = 6,
  throwfire = 7,
  useshield = 8,
};

// Names as shown to the player and written to the log; "" for a value outside the enumeration.
std::string_view ToString(LevelTypes value);
std::string_view ToString(BallSize value);
std::string_view ToString(EnemyType value);
std::string_view ToString(LevelEnvironment value);
std::string_view ToString(UpgradesData value);
std::string_view ToString(DailyGoalsTasks value);
