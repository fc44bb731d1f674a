// The built-in catalogue: the rules every row keeps, and a few rows exactly.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scripts/Controllers/DataController.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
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

// A few rows exactly: the first, one of each kind, the last of the town and the first and last of the
// snow village. The rest is held by the catalogue's rules below.
// clang-format off
const Expected kRows[] = {
    { 1, "Normal",   "L",           0,  0,     0,  1100,  1200,  1300, "NoEnemy",    0, "Town"},
    { 4, "TimeBase", "Xl",         45, 20,     0,  2750,  2850,  2950, "NoEnemy",    0, "Town"},
    { 7, "Endless",  "S S S S",     0, 15,  4500,  4500,  4505,  4550, "EnemyType2", 1, "Town"},
    {15, "TimeBase", "Xl",         65, 10, 12000,  8900,  9200,  9500, "NoEnemy",    0, "Town"},
    {16, "Normal",   "L L M",       0,  0,     0,  1250,  1350,  1450, "EnemyType1", 2, "SnowVillage"},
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
  static const LevelDescription& Row(int position) {
    return DataController::Instance().GetlevelMileStones(position);
  }
};

TEST_F(CatalogueTest, ChosenRowsMatchTheDesignTable) {
  for (const Expected& e : kRows) {
    const LevelDescription& d = Row(e.level - 1);
    SCOPED_TRACE("level " + std::to_string(e.level));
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

TEST_F(CatalogueTest, EveryRowKeepsTheCataloguesRules) {
  for (int i = 0; i < 30; ++i) {
    const LevelDescription& d = Row(i);
    SCOPED_TRACE("position " + std::to_string(i));
    EXPECT_EQ(d.LevelID(), i + 1);
    EXPECT_EQ(d.Name(), "Level" + std::to_string(i + 1));
    EXPECT_EQ(d.Environment(), i < 15 ? LevelEnvironment::Town : LevelEnvironment::SnowVillage);
    EXPECT_GE(d.BallSize().size(), 1u);
    EXPECT_LE(d.BallSize().size(), 4u);
    // Three stars, each harder than the one before.
    ASSERT_EQ(d.StarMileStones().size(), 3u);
    EXPECT_GT(d.StarMileStones()[0], 0);
    EXPECT_LT(d.StarMileStones()[0], d.StarMileStones()[1]);
    EXPECT_LT(d.StarMileStones()[1], d.StarMileStones()[2]);
    // An enemy kind has its row and comes with one or two of them; no enemy with none.
    if (d.EnemyType() != EnemyType::NoEnemy) {
      EXPECT_NE(FindEnemyKind(d.EnemyType()), nullptr);
    }
    if (d.EnemyType() == EnemyType::NoEnemy) {
      EXPECT_EQ(d.EnemyCount(), 0);
    } else {
      EXPECT_GE(d.EnemyCount(), 1);
      EXPECT_LE(d.EnemyCount(), 2);
    }
    // The kind and the clocks agree: only a timed level has a time limit, only a plain one
    // spawns nothing, and an endless level's goal is its first star.
    switch (d.LevelType()) {
      case LevelTypes::Normal:
        EXPECT_EQ(d.Time(), 0);
        EXPECT_EQ(d.Timings(), 0);
        EXPECT_EQ(d.Score(), 0);
        break;
      case LevelTypes::TimeBase:
        EXPECT_GT(d.Time(), 0);
        EXPECT_GT(d.Timings(), 0);
        EXPECT_GE(d.Score(), 0);
        break;
      case LevelTypes::Endless:
        EXPECT_EQ(d.Time(), 0);
        EXPECT_GT(d.Timings(), 0);
        EXPECT_EQ(d.Score(), d.StarMileStones()[0]);
        break;
    }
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

TEST_F(CatalogueTest, HoldsElevenTimedFourEndlessAndFifteenPlainLevels) {
  int kinds[3] = {0, 0, 0};
  for (int i = 0; i < 30; ++i) {
    const LevelDescription& d = Row(i);
    ++kinds[static_cast<int>(d.LevelType())];
  }
  EXPECT_EQ(kinds[static_cast<int>(LevelTypes::TimeBase)], 11);
  EXPECT_EQ(kinds[static_cast<int>(LevelTypes::Normal)], 15);
  EXPECT_EQ(kinds[static_cast<int>(LevelTypes::Endless)], 4);
  // Level 15's goal lies above its third star: completing it always earns three.
  EXPECT_GT(Row(14).Score(), Row(14).StarMileStones()[2]);
}

}  // namespace
