/*
 * Checks the defaults of a new record and the names LevelName makes, such as "Level7", which the
 * saved text relies on.
 */
#include <gtest/gtest.h>

#include "Scripts/Common/PlayerData.h"

namespace {

TEST(PlayerDataTest, ANewRecordHasOnlyItsNameAndLevel) {
  const PlayerData data("Level3", 3);
  EXPECT_EQ(data.Name(), "Level3");
  EXPECT_EQ(data.LevelID(), 3);
  EXPECT_EQ(data.Stars(), 0);
  EXPECT_EQ(data.Score(), 0);
  EXPECT_EQ(data.Time(), 0.0f);
  EXPECT_FALSE(data.Unlocked());
}

TEST(PlayerDataTest, LevelNamesHaveNothingBetweenWordAndNumber) {
  EXPECT_EQ(LevelName(7), "Level7");
  EXPECT_EQ(LevelName(30), "Level30");
}

}  // namespace
