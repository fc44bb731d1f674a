/*
 * Opens the daily-goals panel over a started game and checks the texts and progress bars it fills
 * in. Tests that need particular missions store a draw with its progress before StartGame, then
 * open the panel through UIController and read its labels. Opening and closing both run one frame,
 * so the checks see the panel after an update. The clock is pinned to the time of the draw, which
 * keeps the countdown repeatable.
 */
#include <gtest/gtest.h>

#include "DailyMission.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDailyDialog.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/DailyStore.h"
#include "game/GameFixture.h"

namespace {

using dailytest::StoreDraw;
using engine::Clock;

constexpr const char* kDrawTime = "2026-06-01 12:00:00";

class InGameDailyDialogTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Clock::Set(*engine::LocalDateTime::Parse(kDrawTime));
    // Starting between two whole seconds keeps a countdown shown in whole seconds from being read
    // right where a digit changes.
    Clock::Advance(0.5);
  }
  void TearDown() override {
    GameTest::TearDown();
    Clock::UseSystemClock();
  }

  static engine::GameObject& Panel() { return *engine::GameObject::Find("DailyMissionPanel"); }
  static InGameDailyDialog& Dialog() { return *Panel().GetComponent<InGameDailyDialog>(); }
  static void Open() {
    UIController::Instance().MenuOpen(&Panel());
    Frames(1);
  }
  static void Close() {
    UIController::Instance().MenuClose(&Panel());
    Frames(1);
  }
  static std::string Text(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<missing>";
  }
};

TEST_F(InGameDailyDialogTest, EachRowShowsItsMissionPrizeAndProgressAgainstTheGoal) {
  // Goals 100, 5 and 8; the shield mission switched off more often than on.
  StoreDraw({0, 13, 22}, kDrawTime, {130, 2, -3});
  StartGame();
  engine::Log::Capture log;
  Open();
  const InGameDailyDialog& d = Dialog();
  struct Row {
    const char* description;
    const char* fraction;
    float value, max, fill;
    const char* prize;
  };
  // The fraction text keeps the raw progress, while the bar is held between 0 and the goal: 130 of
  // 100 gives value 100 and fill 1, 2 of 5 fills 0.4, and -3 of 8 stays at 0.
  const Row rows[] = {
      {"Hit total 100 balls", "130/100", 100, 100, 1, "Reward :  5 Coins, 2 Spread Fires"},
      {" Get 5 Hits", "2/5", 2, 5, 0.4f, "Reward :  5 Coins, 2 Shield"},
      {" Use Shield 8 Times", "-3/8", 0, 8, 0, "Reward :  20 Coins, 2 Shields, 2 Spread Fires"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(Text(d.SlotDetails[i]), rows[i].description);
    EXPECT_EQ(Text(d.GoalsProgressText[i]), rows[i].fraction);
    EXPECT_EQ(Text(d.Gems[i]), rows[i].prize);
    ASSERT_TRUE(d.GoalsProgress[i]);
    EXPECT_EQ(d.GoalsProgress[i]->minValue(), 0);
    EXPECT_EQ(d.GoalsProgress[i]->maxValue(), rows[i].max);
    EXPECT_EQ(d.GoalsProgress[i]->value(), rows[i].value);
    ASSERT_NE(d.GoalsProgress[i]->fillImage(), nullptr);
    EXPECT_FLOAT_EQ(d.GoalsProgress[i]->fillImage()->fillAmount(), rows[i].fill);
  }
  EXPECT_TRUE(log.ContainsDebug("130progress0"));
}

TEST_F(InGameDailyDialogTest, TheCountdownIsEmptyBeforeTheFirstCheckThenFollowsItEveryFrame) {
  StartGame();
  Open();
  EXPECT_EQ(Text(Dialog().Timer), "");
  // At 60 frames a second, 61 frames are just over one second, enough for the first check to run.
  Frames(61);
  EXPECT_EQ(Text(Dialog().Timer), "New Goals In \n23:59:59");
  Frames(60);
  EXPECT_EQ(Text(Dialog().Timer), "New Goals In \n23:59:58");
}

TEST_F(InGameDailyDialogTest, ProgressMadeWhileOpenShowsAtTheNextOpening) {
  StoreDraw({0, 7, 16}, kDrawTime, {37, 0, 0});
  StartGame();
  Open();
  // The reference is kept across closing and reopening, so the later reads look at the same label.
  const engine::Ref<engine::Text> fraction = Dialog().GoalsProgressText[0];
  EXPECT_EQ(Text(fraction), "37/100");
  DailyMission::Instance().UnlockAchievements(DailyGoalsTasks::Hitballs, 1);
  Frames(1);
  EXPECT_EQ(Text(fraction), "37/100");
  Close();
  Open();
  EXPECT_EQ(Text(fraction), "38/100");
  EXPECT_EQ(Dialog().GoalsProgress[0]->value(), 38);
}

}  // namespace
