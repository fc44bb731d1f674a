/*
 * Builds one level description and checks that each getter returns its own constructor argument,
 * with the name derived from the level number, 12 giving "Level12".
 */
#include <gtest/gtest.h>

#include <memory>

#include "Scripts/Common/LevelDescription.h"

namespace {

TEST(LevelDescriptionTest, KeepsTheConstructorsArgumentsAndTheVeryArraysPassedIn) {
  // Both arrays are shared and const, so the description can refer to them without a copy.
  auto balls =
      std::make_shared<const std::vector<BallSize>>(std::vector{BallSize::M, BallSize::S, BallSize::M});
  auto stars = std::make_shared<const std::vector<std::int32_t>>(std::vector{1650, 1700, 1755});
  const LevelDescription d(12, LevelTypes::Normal, balls, 7, 3, 900, stars, EnemyType::EnemyType1, 2,
                           LevelEnvironment::SnowVillage);

  EXPECT_EQ(d.Name(), "Level12");
  EXPECT_EQ(d.LevelID(), 12);
  EXPECT_EQ(d.LevelType(), LevelTypes::Normal);
  EXPECT_EQ(d.Time(), 7);
  EXPECT_EQ(d.Timings(), 3);
  EXPECT_EQ(d.Score(), 900);
  EXPECT_EQ(d.EnemyType(), EnemyType::EnemyType1);
  EXPECT_EQ(d.EnemyCount(), 2);
  EXPECT_EQ(d.Environment(), LevelEnvironment::SnowVillage);
  // Addresses are compared, not contents: an equal copy would fail here.
  EXPECT_EQ(&d.BallSize(), balls.get());
  EXPECT_EQ(&d.StarMileStones(), stars.get());
}

}  // namespace
