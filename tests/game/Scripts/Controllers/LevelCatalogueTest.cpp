// The built-in catalogue, row by row against the design's table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scripts/Controllers/DataController.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"

namespace {

struct Expected {
  int level;
  const char* kind;
  const char* balls;
  int time, spawn, score;
  int star1, star2, star3;
  const char* enemy;
  int count;
  const char* world;
};

// clang-format off
const Expected kTable[] = {
    { 1, "Normal",   "L",           0,  0,     0,  1100,  1200,  1300, "NoEnemy",    0, "Town"},
    { 2, "Normal",   "M M",         0,  0,     0,  1150,  1200,  1240, "NoEnemy",    0, "Town"},
    { 3, "Normal",   "L M",         0,  0,     0,  1650,  1750,  2000, "NoEnemy",    0, "Town"},
    { 4, "TimeBase", "Xl",         45, 20,     0,  2750,  2850,  2950, "NoEnemy",    0, "Town"},
    { 5, "TimeBase", "M M",        60, 15,   900,  1300,  1400,  1500, "NoEnemy",    0, "Town"},
    { 6, "Normal",   "Xl L",        0,  0,     0,  3900,  4100,  4330, "EnemyType1", 1, "Town"},
    { 7, "Endless",  "S S S S",     0, 15,  4500,  4500,  4505,  4550, "EnemyType2", 1, "Town"},
    { 8, "Normal",   "M Xl M",      0,  0,     0,  3900,  4150,  4300, "EnemyType1", 2, "Town"},
    { 9, "Normal",   "Xl Xl",       0,  0,     0,  4600,  4800,  5000, "NoEnemy",    0, "Town"},
    {10, "TimeBase", "Xl M",       50, 10,  1500,  3300,  3560,  3700, "NoEnemy",    0, "Town"},
    {11, "TimeBase", "M M S",      50, 10,  1650,  1500,  1650,  1850, "EnemyType1", 1, "Town"},
    {12, "Normal",   "M S M S",     0,  0,     0,  1650,  1700,  1755, "EnemyType1", 2, "Town"},
    {13, "Endless",  "S S M S",     0, 15,  8000,  8000,  8050,  8100, "EnemyType2", 1, "Town"},
    {14, "Normal",   "Xl Xl S",     0,  0,     0,  5600,  5700,  5800, "NoEnemy",    0, "Town"},
    {15, "TimeBase", "Xl",         65, 10, 12000,  8900,  9200,  9500, "NoEnemy",    0, "Town"},
    {16, "Normal",   "L L M",       0,  0,     0,  1250,  1350,  1450, "EnemyType1", 2, "SnowVillage"},
    {17, "TimeBase", "Xl Xl",      75,  9,  8500,  8500,  8700,  8900, "EnemyType2", 1, "SnowVillage"},
    {18, "TimeBase", "Xl M L",     65,  8,  8500,  8500,  8700,  8900, "EnemyType2", 2, "SnowVillage"},
    {19, "Normal",   "M M S",       0,  0,     0,  1455,  1475,  1480, "EnemyType2", 2, "SnowVillage"},
    {20, "Endless",  "M S M S",     0, 10, 12250, 12250, 12275, 12290, "NoEnemy",    0, "SnowVillage"},
    {21, "Normal",   "S S M S",     0,  0,     0,  1050,  1075,  1080, "NoEnemy",    0, "SnowVillage"},
    {22, "Normal",   "Xl Xl S",     0,  0,     0,  5920,  5930,  5945, "EnemyType2", 1, "SnowVillage"},
    {23, "TimeBase", "L L S",      80, 10,  6100,  6100,  6500,  6875, "EnemyType1", 2, "SnowVillage"},
    {24, "Normal",   "S Xl L M",    0,  0,     0,  5070,  5080,  5090, "EnemyType2", 2, "SnowVillage"},
    {25, "Normal",   "Xl Xl M S",   0,  0,     0,  6500,  6550,  6560, "NoEnemy",    0, "SnowVillage"},
    {26, "TimeBase", "M M",        75, 10,  2500,  2500,  2750,  2900, "NoEnemy",    0, "SnowVillage"},
    {27, "TimeBase", "Xl L M",     55,  8,  3300,  3300,  3560,  3700, "EnemyType1", 1, "SnowVillage"},
    {28, "Normal",   "S S S S",     0,  0,     0,  1000,  1100,  1150, "EnemyType1", 2, "SnowVillage"},
    {29, "Endless",  "Xl Xl",       0, 10, 13150, 13150, 13175, 13190, "EnemyType2", 1, "SnowVillage"},
    {30, "TimeBase", "Xl Xl S",    60,  9, 10500, 10500, 10900, 11400, "EnemyType2", 2, "SnowVillage"},
};
// clang-format on

std::string Balls(const LevelDescription& d) {
  std::string out;
  for (BallSize size : d.BallSize()) out += (out.empty() ? "" : " ") + std::string(ToString(size));
  return out;
}

class CatalogueTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::GameObject::Create("DataController")->AddComponent<DataController>();
  }
  static const LevelDescription& Row(int position) { return DataController::Instance().GetlevelMileStones(position); }
};

TEST_F(CatalogueTest, EveryRowMatchesTheDesignTable) {
  ASSERT_EQ(std::size(kTable), 30u);
  for (int i = 0; i < 30; ++i) {
    const Expected& e = kTable[i];
    const LevelDescription& d = Row(i);
    SCOPED_TRACE("position " + std::to_string(i));
    EXPECT_EQ(d.LevelID(), e.level);
    EXPECT_EQ(d.Name(), "Level" + std::to_string(e.level));
    EXPECT_EQ(ToString(d.LevelType()), e.kind);
    EXPECT_EQ(Balls(d), e.balls);
    EXPECT_EQ(d.Time(), e.time);
    EXPECT_EQ(d.Timings(), e.spawn);
    EXPECT_EQ(d.Score(), e.score);
    EXPECT_EQ(d.StarMileStones(), (std::vector<std::int32_t>{e.star1, e.star2, e.star3}));
    EXPECT_EQ(ToString(d.EnemyType()), e.enemy);
    EXPECT_EQ(d.EnemyCount(), e.count);
    EXPECT_EQ(ToString(d.Environment()), e.world);
  }
}

TEST_F(CatalogueTest, NoTwoRecordsShareAList) {
  std::set<const void*> lists;
  for (int i = 0; i < 30; ++i) {
    lists.insert(&Row(i).BallSize());
    lists.insert(&Row(i).StarMileStones());
  }
  EXPECT_EQ(lists.size(), 60u);
  // Rows with equal values still hold lists of their own.
  EXPECT_EQ(Row(9).StarMileStones(), Row(26).StarMileStones());
  EXPECT_NE(&Row(9).StarMileStones(), &Row(26).StarMileStones());
}

TEST_F(CatalogueTest, LookupsReturnTheCataloguesOwnRecord) {
  EXPECT_EQ(&Row(4), &DataController::Instance().GetlevelMileStones(4));
  EXPECT_EQ(Row(9).Name(), "Level10");
}

TEST_F(CatalogueTest, PositionsOutsideTheCatalogueAreRefused) {
  EXPECT_THROW(Row(-1), std::out_of_range);
  EXPECT_THROW(Row(30), std::out_of_range);
}

TEST_F(CatalogueTest, KindsAndGoalsFollowTheTablesRules) {
  int kinds[3] = {0, 0, 0};
  for (int i = 0; i < 30; ++i) {
    const LevelDescription& d = Row(i);
    ++kinds[static_cast<int>(d.LevelType())];
    EXPECT_NE(d.EnemyType(), EnemyType::EnemyType3);
    EXPECT_EQ(d.Environment(), i < 15 ? LevelEnvironment::Town : LevelEnvironment::SnowVillage);
    if (d.LevelType() == LevelTypes::Endless) {
      EXPECT_EQ(d.Score(), d.StarMileStones()[0]) << d.Name();
    }
  }
  EXPECT_EQ(kinds[static_cast<int>(LevelTypes::TimeBase)], 11);
  EXPECT_EQ(kinds[static_cast<int>(LevelTypes::Normal)], 15);
  EXPECT_EQ(kinds[static_cast<int>(LevelTypes::Endless)], 4);
  // Level 15's goal lies above its third star: completing it always earns three.
  EXPECT_GT(Row(14).Score(), Row(14).StarMileStones()[2]);
}

}  // namespace
