// The 30 built-in levels. Built afresh at every start; nothing changes or saves them.
#include <array>
#include <initializer_list>
#include <memory>

#include "Scripts/Controllers/DataController.h"

namespace {

using enum LevelTypes;
using enum BallSize;
using enum EnemyType;
using enum LevelEnvironment;

// One level as written in the table below. The field order is the column order, since the rows are
// filled by position.
struct Row {
  // Level n must sit at position n - 1, because lookups go by position and do not search for this
  // number.
  int level;
  LevelTypes kind;
  // The balls of one wave, in the order they take their start positions. The list does not own its
  // elements; they last because the rows are static.
  std::initializer_list<BallSize> balls;
  // Start value of the clock in seconds, used by TimeBase levels; 0 in the other kinds.
  int time;
  // Seconds between waves, 0 for a level with just its opening wave. Level 4 repeats every 20
  // seconds, so its 45-second clock leaves room for two more waves.
  int spawn;
  // Points needed to complete: checked at time zero in TimeBase levels and after each gain in
  // Endless ones. It is separate from the stars: level 5 completes with 1000 points, yet its first
  // star needs 1300.
  int score;
  // Points for one, two and three stars, in rising order. LevelComplete tests them in turn and the
  // last one reached wins.
  std::array<int, 3> stars;
  EnemyType enemy;
  // LevelManager places enemies for a count of 1 or 2 and none for other values, so a larger
  // number would need a change there as well.
  int count;
  // Changes after row 15, the same split GameManager uses for its star sums. Row 1 also sets the
  // scenery of a duel.
  LevelEnvironment world;
};

}  // namespace

// Empties the list before filling it, so a repeated call rebuilds the catalogue instead of
// appending a second set and moving nothing into the right places.
void DataController::SetLevelDescription() {
  // clang-format off
  static const Row rows[] = {
      { 1, Normal,   {L},            0,  0,     0, { 1100,  1200,  1300}, NoEnemy,    0, Town},
      { 2, Normal,   {M, M},         0,  0,     0, { 1150,  1200,  1240}, NoEnemy,    0, Town},
      { 3, Normal,   {L, M},         0,  0,     0, { 1650,  1750,  2000}, NoEnemy,    0, Town},
      { 4, TimeBase, {Xl},          45, 20,     0, { 2750,  2850,  2950}, NoEnemy,    0, Town},
      { 5, TimeBase, {M, M},        60, 15,   900, { 1300,  1400,  1500}, NoEnemy,    0, Town},
      { 6, Normal,   {Xl, L},        0,  0,     0, { 3900,  4100,  4330}, EnemyType1, 1, Town},
      { 7, Endless,  {S, S, S, S},   0, 15,  4500, { 4500,  4505,  4550}, EnemyType2, 1, Town},
      { 8, Normal,   {M, Xl, M},     0,  0,     0, { 3900,  4150,  4300}, EnemyType1, 2, Town},
      { 9, Normal,   {Xl, Xl},       0,  0,     0, { 4600,  4800,  5000}, NoEnemy,    0, Town},
      {10, TimeBase, {Xl, M},       50, 10,  1500, { 3300,  3560,  3700}, NoEnemy,    0, Town},
      {11, TimeBase, {M, M, S},     50, 10,  1650, { 1500,  1650,  1850}, EnemyType1, 1, Town},
      {12, Normal,   {M, S, M, S},   0,  0,     0, { 1650,  1700,  1755}, EnemyType1, 2, Town},
      {13, Endless,  {S, S, M, S},   0, 15,  8000, { 8000,  8050,  8100}, EnemyType2, 1, Town},
      {14, Normal,   {Xl, Xl, S},    0,  0,     0, { 5600,  5700,  5800}, NoEnemy,    0, Town},
      {15, TimeBase, {Xl},          65, 10, 12000, { 8900,  9200,  9500}, NoEnemy,    0, Town},
      {16, Normal,   {L, L, M},      0,  0,     0, { 1250,  1350,  1450}, EnemyType1, 2, SnowVillage},
      {17, TimeBase, {Xl, Xl},      75,  9,  8500, { 8500,  8700,  8900}, EnemyType2, 1, SnowVillage},
      {18, TimeBase, {Xl, M, L},    65,  8,  8500, { 8500,  8700,  8900}, EnemyType2, 2, SnowVillage},
      {19, Normal,   {M, M, S},      0,  0,     0, { 1455,  1475,  1480}, EnemyType2, 2, SnowVillage},
      {20, Endless,  {M, S, M, S},   0, 10, 12250, {12250, 12275, 12290}, NoEnemy,    0, SnowVillage},
      {21, Normal,   {S, S, M, S},   0,  0,     0, { 1050,  1075,  1080}, NoEnemy,    0, SnowVillage},
      {22, Normal,   {Xl, Xl, S},    0,  0,     0, { 5920,  5930,  5945}, EnemyType2, 1, SnowVillage},
      {23, TimeBase, {L, L, S},     80, 10,  6100, { 6100,  6500,  6875}, EnemyType1, 2, SnowVillage},
      {24, Normal,   {S, Xl, L, M},  0,  0,     0, { 5070,  5080,  5090}, EnemyType2, 2, SnowVillage},
      {25, Normal,   {Xl, Xl, M, S}, 0,  0,     0, { 6500,  6550,  6560}, NoEnemy,    0, SnowVillage},
      {26, TimeBase, {M, M},        75, 10,  2500, { 2500,  2750,  2900}, NoEnemy,    0, SnowVillage},
      {27, TimeBase, {Xl, L, M},    55,  8,  3300, { 3300,  3560,  3700}, EnemyType1, 1, SnowVillage},
      {28, Normal,   {S, S, S, S},   0,  0,     0, { 1000,  1100,  1150}, EnemyType1, 2, SnowVillage},
      {29, Endless,  {Xl, Xl},       0, 10, 13150, {13150, 13175, 13190}, EnemyType2, 1, SnowVillage},
      {30, TimeBase, {Xl, Xl, S},   60,  9, 10500, {10500, 10900, 11400}, EnemyType2, 2, SnowVillage},
  };
  // clang-format on

  _level_Description.clear();
  _level_Description.reserve(std::size(rows));
  for (const Row& r : rows) {
    // Each record gets arrays of its own, even where two rows hold the same values.
    auto balls = std::make_shared<const std::vector<BallSize>>(r.balls);
    // Copied into a vector because the record holds shared, read-only arrays rather than the row's
    // fixed one.
    auto milestones = std::make_shared<const std::vector<std::int32_t>>(r.stars.begin(), r.stars.end());
    // The arguments follow the order of Row's fields. Both pointers are handed over, leaving the
    // record as the owner of its arrays.
    _level_Description.emplace_back(r.level, r.kind, std::move(balls), r.time, r.spawn, r.score,
                                    std::move(milestones), r.enemy, r.count, r.world);
  }
}
