// The HUD through the real menu scene: the start-level and duel screens, points, charge controls,
// the results count-up with its star and achievement reveals, and the scenery swap.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GPGSIds.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/GameFixture.h"
#include "services/LocalGameService.h"

namespace {

using engine::GameObject;
using engine::Ref;

TEST(InGameDialogModelFormat, PointsShowAtLeastFourDigits) {
  struct Case {
    int points;
    const char* shown;
  };
  // The four digits don't include the sign, so -40 becomes "-0040". INT32_MIN is here because its
  // magnitude, 2147483648, does not fit in a 32-bit int and a plain negation would overflow.
  const Case cases[] = {{0, "0000"},
                        {75, "0075"},
                        {4575, "4575"},
                        {12345, "12345"},
                        {-40, "-0040"},
                        {-12345, "-12345"},
                        {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    char text[24];
    // The string is built from the returned length, so the check does not rely on a terminator in
    // the buffer. The longest case takes 11 characters of the 24.
    const int length = FormatPoints(c.points, text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.shown) << c.points;
  }
}

class InGameDialogModelTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A new in-memory service per test keeps achievements revealed by one test from showing up as
    // revealed in the next.
    LocalGameService::Get().OpenInMemory();
  }
  static InGameDialogModel& Hud() { return InGameDialogModel::Instance(); }
  static UIController& Ui() { return UIController::Instance(); }
  // As the level button does: the HUD opens and the start-level screen shows.
  static void ChooseLevel(int level) {
    Ui().SkipComic();
    Ui().SetLevelValue(level);
    Frames(1);
  }
  // Keeps the order of the entries, so a test can compare positions: {false, false, true} means
  // that just the third object is active.
  static std::vector<bool> Shown(const std::vector<Ref<GameObject>>& entries) {
    std::vector<bool> shown;
    for (const auto& e : entries) shown.push_back(e->activeSelf());
    return shown;
  }
  static AchievementState State(std::string_view id) { return LocalGameService::Get().StateOf(id); }
  // Ends the level in play with `points` and lets the count-up finish.
  static void EndWith(int points, bool complete) {
    Game().PlayGame();
    Game().AddPoints(points);
    complete ? Game().LevelComplete() : Game().GameOver();
    // The count-up moves 10 points every 10 ms, so points / 10 is its number of steps. For 1250
    // points that is 125 steps or 1.25 s, and the extra 0.5 s covers the last steps and the
    // reveals.
    Seconds(points / 10 * 0.01 + 0.5);
  }
};

TEST_F(InGameDialogModelTest, TheStartScreenShowsTheLevelsGoals) {
  struct Case {
    int level;
    const char* balls;
    const char* score;
    const char* time;
    bool timerShown;
    const char* message;
    const char* milestones[3];
  };
  // The rows cover levels without a score or time goal, with a time goal alone, with both, and
  // with a score goal alone. A goal the level lacks reads "NA", and the timer frame shows just for
  // the levels with a time. Milestones are there even when the score goal is "NA".
  const Case cases[] = {
      {1, "L", "NA", "NA", false, "Destroy all balls to complete the level.", {"1100", "1200", "1300"}},
      {4, "Xl", "NA", "45", true, "Survive the clock and destroy the balls.", {"2750", "2850", "2950"}},
      {10, "Xl, M", "1500", "50", true, "Survive the clock and destroy the balls.", {"3300", "3560", "3700"}},
      {7,
       "S, S, S, S",
       "4500",
       "NA",
       false,
       "Destroy as many balls until you get hit.\n 3 ball hits = enemy down",
       {"4500", "4505", "4550"}},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ChooseLevel(c.level);
    EXPECT_TRUE(Hud().gameObject().activeSelf());
    EXPECT_TRUE(Hud().StartScreen->activeSelf());
    EXPECT_EQ(Hud().Leveltxt->text(), "Level " + std::to_string(c.level));
    EXPECT_EQ(Hud().BallMStxt->text(), c.balls);
    EXPECT_EQ(Hud().ScoreMStxt->text(), c.score);
    EXPECT_EQ(Hud().TimeMstxt->text(), c.time);
    EXPECT_EQ(Hud().TimerFrame->activeSelf(), c.timerShown);
    EXPECT_EQ(Hud().msg->text(), c.message);
    EXPECT_EQ(Hud().FirstMS->text(), c.milestones[0]);
    EXPECT_EQ(Hud().SecondMS->text(), c.milestones[1]);
    EXPECT_EQ(Hud().ThirdMs->text(), c.milestones[2]);
    if (c.timerShown) {
      EXPECT_EQ(Hud().TimerText->text(), c.time);
    }
    // Leaves the start screen as the back button would, so that the next row opens the HUD again
    // instead of reading what this level left.
    Ui().BackButtons(Hud().StartScreen.get());
    Frames(1);
  }
}

TEST_F(InGameDialogModelTest, TheDuelScreenHidesTheScoreLineUntilTheEnd) {
  StartGame();
  Ui().OnlinePlay();
  Frames(1);
  EXPECT_TRUE(Hud().OnlineScreen->activeSelf());
  EXPECT_FALSE(Hud().OnlineScore->gameObject().activeSelf());
  EXPECT_TRUE(Hud().playbutton->activeSelf());
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  EXPECT_FALSE(Hud().TimerFrame->activeSelf());
  EXPECT_TRUE(Game().online);
}

TEST_F(InGameDialogModelTest, PauseGameResumesAPausedLevelAndOtherwiseOnlyClosesTheStartScreen) {
  StartGame();
  ChooseLevel(1);
  Hud().PauseGame();
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "closing the start screen does not start play";
  // The same call now meets a level that is really paused. Pause brings the start screen back, and
  // PauseGame then has to close it and also set the time scale back to 1, unlike the first call,
  // which left it at 0.
  Game().PlayGame();
  Game().Pause();
  EXPECT_TRUE(Hud().StartScreen->activeSelf());
  Hud().PauseGame();
  EXPECT_FALSE(Game().Paused());
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(InGameDialogModelTest, ChargeControlsShowTheirStateAndCountAndSwitchChargesInAndOut) {
  // The counts are stored before StartGame, so the HUD comes up with one shield and no spread
  // fire, which gives both the available and the empty state in one opening.
  engine::PlayerPrefs::SetInt("Shields", 1);
  engine::PlayerPrefs::SetInt("SpreadFire", 0);
  engine::Log::Capture log;
  StartGame();
  ChooseLevel(1);
  // The three entries exclude each other: the first is active with no charge left, the second
  // while the charge is switched on, and the third when one is available but off.
  EXPECT_EQ(Shown(Hud().ShieldSelection), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Hud().ShieldAmount->text(), "1");
  EXPECT_EQ(Shown(Hud().SpreadSelections), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Hud().SpreadFireAmount->text(), "0");
  EXPECT_TRUE(log.ContainsDebug("0fires"));

  Game().PlayGame();
  // Switching the shield on takes it out of the stored count at once, 1 to 0. Switching it off
  // again puts it back, so label and preference must move together in both directions.
  Hud().ShieldToggleOnOff(true);
  EXPECT_EQ(Shown(Hud().ShieldSelection), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Hud().ShieldAmount->text(), "0");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Shields"), 0);
  Hud().ShieldToggleOnOff(false);
  EXPECT_EQ(Shown(Hud().ShieldSelection), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Hud().ShieldAmount->text(), "1");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Shields"), 1);
}

TEST_F(InGameDialogModelTest, TheCountUpStepsByTenPastTheScoreThenShowsIt) {
  struct Case {
    int points;
    std::vector<std::string> shown;
  };
  // The count stops only after passing the score, then the exact score replaces it. So 25 runs 10,
  // 20, 30, 25, and 20 also goes on to 30, because reaching the score is not passing it. With 0
  // points no step is seen, just the final "0".
  const Case cases[] = {{25, {"10", "20", "30", "25"}}, {20, {"10", "20", "30", "20"}}, {0, {"0"}}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    ChooseLevel(3);
    Game().PlayGame();
    Game().AddPoints(c.points);
    // The placeholder differs from every number, so the first text the count-up writes is recorded
    // as a change, even the lone "0" of the last row.
    Hud().FinalScoreText->SetText("-");
    Game().GameOver();
    // Frames of 5 ms: at most one step of the 10 ms count-up each.
    std::vector<std::string> shown;
    std::string last = Hud().FinalScoreText->text();
    // The limit of 100 frames, half a second, keeps a count-up that never ends from hanging the
    // test; the IsInvoking check after the loop then reports it.
    for (int i = 0; i < 100 && Hud().IsInvoking("PointsAnim"); ++i) {
      engine::Runtime::Frame(0.005);
      // Assigning last inside push_back records a text once, however many frames it stays on the
      // label.
      if (Hud().FinalScoreText->text() != last) shown.push_back(last = Hud().FinalScoreText->text());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(Hud().IsInvoking("PointsAnim"));
    Ui().BackButtons(Hud().EndGamePanel.get());
    Ui().DialogModel->SetActive(false);
    Frames(1);
  }
}

TEST_F(InGameDialogModelTest, ACompletedLevelRevealsItsStarsAndAchievements) {
  StartGame();
  ChooseLevel(1);
  EndWith(1250, true);
  // Level 1's milestones are 1100, 1200 and 1300, so 1250 passes two of them. The list has four
  // entries for at most three stars, and two stars show the first three entries.
  EXPECT_EQ(Shown(Hud().stars), (std::vector<bool>{true, true, true, false}));
  EXPECT_TRUE(Hud().FinalResultMsg->gameObject().activeSelf());
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
  EXPECT_EQ(Hud().FinalScoreText->text(), "1250");
  // The reveal leaves the message with a z scale of 0. The next test uses this value to tell
  // whether the reveal ran.
  EXPECT_EQ(Hud().FinalResultMsg->transform().localScale().z, 0.0f);
  EXPECT_EQ(State(GPGSIds::achievement_complete_level_1), AchievementState::Revealed);
  EXPECT_EQ(State(GPGSIds::achievement_5000_high_score), AchievementState::Hidden);
  EXPECT_FALSE(Hud().BallTransforms->activeSelf());
}

TEST_F(InGameDialogModelTest, TheRevealsDependOnTheLevelAndTheScore) {
  struct Case {
    int level;
    int points;
    bool level1, level2, world1, score5000;
    float scaleZ;
  };
  // Level 7 is the exception: 9000 points are well over 5000, yet no achievement is revealed and
  // the message keeps its scale of 1. In the other rows the 5000 achievement follows the score,
  // and the level or world achievement follows the level number. No row reaches 10000.
  const Case cases[] = {
      {3, 5200, false, false, false, true, 0},
      {15, 6000, false, false, true, true, 0},
      {7, 9000, false, false, false, false, 1},
      {2, 1300, false, true, false, false, 0},
  };
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Reopening the service forgets the achievements of the previous row, which would otherwise
    // count as revealed here too.
    LocalGameService::Get().OpenInMemory();
    ChooseLevel(c.level);
    // The row before may have left z at 0. Setting it to 1 means that a 0 found below comes from
    // this row's reveal, and that level 7 can show it was left alone.
    Hud().FinalResultMsg->transform().SetLocalScale({1, 1, 1});
    EndWith(c.points, true);
    EXPECT_EQ(State(GPGSIds::achievement_complete_level_1) == AchievementState::Revealed, c.level1);
    EXPECT_EQ(State(GPGSIds::achievement_complete_level_2) == AchievementState::Revealed, c.level2);
    EXPECT_EQ(State(GPGSIds::achievement_complete_world_1) == AchievementState::Revealed, c.world1);
    EXPECT_EQ(State(GPGSIds::achievement_5000_high_score) == AchievementState::Revealed, c.score5000);
    EXPECT_EQ(State(GPGSIds::achievement_10000_high_score), AchievementState::Hidden);
    EXPECT_EQ(Hud().FinalResultMsg->transform().localScale().z, c.scaleZ);
    EXPECT_TRUE(Hud().FinalResultMsg->gameObject().activeSelf());
    Ui().BackButtons(Hud().EndGamePanel.get());
    Ui().DialogModel->SetActive(false);
    Frames(1);
  }
}

TEST_F(InGameDialogModelTest, LeavingDuringTheCountUpEndsItThereWithTheRevealsOfTheLevelThatEnded) {
  StartGame();
  ChooseLevel(1);
  Game().PlayGame();
  Game().AddPoints(3000);
  Game().LevelComplete();
  // 3000 points need about 300 steps of 10 ms, some 3 s, so half a second lands in the middle of
  // the count-up.
  Seconds(0.5);
  ASSERT_TRUE(Hud().IsInvoking("PointsAnim")) << "still counting";
  Ui().BackButtons(Hud().EndGamePanel.get());
  Ui().DialogModel->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Hud().IsInvoking("PointsAnim"));
  EXPECT_EQ(State(GPGSIds::achievement_complete_level_1), AchievementState::Revealed);

  ChooseLevel(2);
  Game().PlayGame();
  // Four seconds are longer than the whole count-up of 3000 points would have taken. Had it
  // survived the exit, it would finish in this time and credit level 2, the level now in play.
  Seconds(4);
  EXPECT_EQ(State(GPGSIds::achievement_complete_level_2), AchievementState::Hidden)
      << "level 2 was not completed";
  EXPECT_FALSE(Hud().EndGamePanel->activeSelf());
}

TEST_F(InGameDialogModelTest, AFailedLevelShowsNoStarsAndRevealsNothing) {
  StartGame();
  ChooseLevel(1);
  // 6000 points are above level 1's highest milestone and above 5000, so the missing stars and
  // achievements can only be due to the failure, not to a low score.
  EndWith(6000, false);
  EXPECT_EQ(Shown(Hud().stars), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
  EXPECT_TRUE(Hud().FinalResultMsg->gameObject().activeSelf());
  EXPECT_EQ(Hud().FinalResultMsg->transform().localScale().z, 0.0f);
  EXPECT_EQ(State(GPGSIds::achievement_complete_level_1), AchievementState::Hidden);
  EXPECT_EQ(State(GPGSIds::achievement_5000_high_score), AchievementState::Hidden);
}

TEST_F(InGameDialogModelTest, ThreeStarsShowAllFourEntriesAndTheNextOpeningResetsTheHud) {
  StartGame();
  ChooseLevel(1);
  // Exactly the third milestone, so this also shows that reaching a milestone is enough to earn
  // its star.
  EndWith(1300, true);
  EXPECT_EQ(Shown(Hud().stars), (std::vector<bool>{true, true, true, true}));
  Ui().BackButtons(Hud().EndGamePanel.get());
  Ui().DialogModel->SetActive(false);
  Frames(1);
  ChooseLevel(2);
  // The message, the counter and the points of the finished level must all be cleared when the HUD
  // opens for another level, or the old result would show over the new start.
  EXPECT_EQ(Hud().FinalResultMsg->text(), "");
  EXPECT_FALSE(Hud().FinalResultMsg->gameObject().activeSelf());
  EXPECT_EQ(Hud().countUp(), 0);
  EXPECT_EQ(Hud().PointsText->text(), "0000");
  EXPECT_FALSE(Hud().EndGamePanel->activeSelf());
}

TEST_F(InGameDialogModelTest, ASnowLevelSwapsTheSceneryAndATownLevelPutsTheTownBack) {
  StartGame();
  // This is a copy, not a reference, because the HUD's Environment list is itself replaced by the
  // snow list below and the town entries are needed for the last comparison.
  const std::vector<Ref<GameObject>> town = Hud().Environment;
  ASSERT_EQ(town.size(), 4u);
  ASSERT_EQ(Hud().Environment2.size(), 4u);
  ChooseLevel(16);
  EXPECT_EQ(Hud().Environment, Hud().Environment2);
  EXPECT_FALSE(Ui().Environments[0]->activeSelf());
  EXPECT_TRUE(Ui().Environments[1]->activeSelf());
  Ui().BackButtons(Hud().StartScreen.get());
  Frames(1);
  ChooseLevel(1);
  EXPECT_EQ(Hud().Environment, town);
  EXPECT_TRUE(Ui().Environments[0]->activeSelf());
  EXPECT_FALSE(Ui().Environments[1]->activeSelf());
}

}  // namespace
