/*
 * Drives the achievements screen through the service and reads back what is drawn. Progress
 * reports put achievements into different states, the screen is opened and one frame is run, and
 * then each row is checked against AchievementList at the same index. Row names count from 1 while
 * the list counts from 0.
 */
#include <string>

#include "ScreenFixture.h"
#include "engine/ui/Canvas.h"
#include "services/AchievementsScreen.h"

using namespace servicetest;

class LocalGameServiceAchievementsScreen : public ScreenTest {};

TEST_F(LocalGameServiceAchievementsScreen, TheAchievementsShowHiddenRevealedAndUnlockedAsStored) {
  // Three reports set the states: 100 unlocks, 0 is enough to reveal, and 40 reveals with partial
  // progress. The achievements with no report stay hidden.
  service().ReportProgress(kLevel1, 100, nullptr);
  const std::string unlockedAt = ClockText();
  service().ReportProgress(kLevel2, 0, nullptr);
  service().ReportProgress(kWorld1, 40, nullptr);
  // The leaderboard is opened first so that opening the achievements has a screen to replace.
  service().ShowLeaderboardUI();
  ASSERT_NE(service().ShowAchievementsUI(), nullptr);
  Frame();
  EXPECT_EQ(Shown("LeaderboardScreen"), nullptr) << "one service screen at a time";
  EXPECT_GE(Shown("AchievementsScreen")->GetComponent<engine::Canvas>()->sortOrder, 1000);

  EXPECT_EQ(TextOf("AchievementsTitle"), "Achievements");
  EXPECT_EQ(TextOf("AchievementsSubtitle"), "1 of 5 unlocked");
  const auto list = service().AchievementList();
  ASSERT_EQ(list.size(), 5u);
  const engine::RectF panel = RectOf("AchievementsScreenPanel");
  const engine::RectF close = RectOf("ServiceClose");
  for (size_t i = 0; i < list.size(); ++i) {
    const AchievementStatus& a = list[i];
    const std::string row = "AchievementRow" + std::to_string(i + 1);
    SCOPED_TRACE(row + " " + a.id);
    switch (a.state) {
      case AchievementState::Hidden:
        EXPECT_EQ(TextOf(row + "Title"), "Hidden achievement");
        // The real description must not leak into a hidden row, not even as part of a longer text.
        EXPECT_EQ(TextOf(row + "Description").find(a.description), std::string::npos);
        EXPECT_EQ(SpriteOf(row + "Icon"), "ui/icon_lock.svg");
        EXPECT_EQ(TextOf(row + "Date"), "");
        break;
      case AchievementState::Revealed:
        EXPECT_EQ(TextOf(row + "Title"), a.title);
        EXPECT_EQ(TextOf(row + "Description"), a.description);
        EXPECT_EQ(TextOf(row + "Status"), a.id == kWorld1 ? "40% done" : "Not yet earned");
        EXPECT_EQ(TextOf(row + "Date"), "");
        break;
      case AchievementState::Unlocked:
        EXPECT_EQ(TextOf(row + "Title"), a.title);
        EXPECT_EQ(TextOf(row + "Description"), a.description);
        EXPECT_EQ(TextOf(row + "Status"), "Unlocked");
        EXPECT_EQ(TextOf(row + "Date"), unlockedAt.substr(0, 16));
        EXPECT_EQ(SpriteOf(row + "Icon"), "ui/icon_medal.svg");
        break;
    }
    EXPECT_TRUE(Inside(RectOf(row), panel));
    EXPECT_FALSE(Overlap(RectOf(row), close));
    for (const char* part : {"Icon", "Title", "Description", "Status", "Date"}) {
      EXPECT_TRUE(Inside(RectOf(row + part), RectOf(row))) << part;
    }
    if (i > 0) {
      // Index i is also the name of the row before: at i = 1 this compares AchievementRow2 with
      // AchievementRow1.
      EXPECT_FALSE(Overlap(RectOf(row), RectOf("AchievementRow" + std::to_string(i))));
    }
  }
  EXPECT_EQ(Shown("AchievementRow6"), nullptr);
  // The switch checks whatever state it meets, so these two lines prove that the unlocked and
  // revealed branches really ran.
  EXPECT_EQ(list[0].state, AchievementState::Unlocked);
  EXPECT_EQ(list[1].state, AchievementState::Revealed);

  Tap(engine::UISystem::CentreOf(*Shown("ServiceClose")));
  EXPECT_EQ(Shown("AchievementsScreen"), nullptr);
}
