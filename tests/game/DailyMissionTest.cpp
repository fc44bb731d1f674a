/*
 * Runs the daily missions on a clock the tests set, from the draw of three missions through
 * progress and prizes to the renewal a day later. A typical test writes a draw into the preference
 * store, starts the game, which picks that draw up, then sends events or lets time pass and
 * compares the live object with the store. The order matters: a draw must be stored before the
 * start, and the countdown text stays empty until the first check, a second after it. Tests that
 * loop over cases call ResetAll first, because the store and the mission object would otherwise
 * carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "DailyMission.h"
#include "DailyMissionTable.h"
#include "automation/GameDump.h"
#include "dailyProgress.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TimeZone.h"
#include "game/DailyStore.h"
#include "game/GameFixture.h"
#include "support/ScopedTimeZone.h"

namespace {

using engine::Clock;
using engine::LocalDateTime;
using engine::PlayerPrefs;
using Missions = dailytest::Slots;
using namespace dailytest;
using T = DailyGoalsTasks;

constexpr const char* kDrawTime = "2026-06-01 12:00:00";
constexpr std::int64_t kDay = 86400;

// The text must be a valid date, since the parsed optional is read without a test.
LocalDateTime At(const char* text) {
  return *LocalDateTime::Parse(text);
}

class DailyMissionTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fixed seed makes the missions drawn in a test the same on each run.
    engine::Random::Seed(1);
    // Half a second past the draw time, so the first check (a second after start) reads a whole second.
    Clock::Set(At(kDrawTime));
    Clock::Advance(0.5);
  }
  void TearDown() override {
    GameTest::TearDown();
    Clock::UseSystemClock();
  }

  // The draw made `span` real seconds before the first check, which comes a second after the start.
  static void StartWithDrawMadeAgo(std::int64_t span, Missions missions = {0, 7, 16},
                                   Missions progress = {}) {
    // The span is counted back from the coming check, not from now: at 12:00:00.5 a span of 0
    // stores 12:00:01. Subtracting on the instant and converting to local text afterwards keeps
    // the span in real seconds even across a daylight saving change.
    const std::int64_t check = Clock::InstantNow() + 1;
    StoreDraw(missions, engine::LocalTimeAt(check - span).ToString(), progress);
    StartGame();
  }
  static void FirstCheck() { Frames(61); }

  static DailyMission& Daily() { return DailyMission::Instance(); }
};

TEST_F(DailyMissionTest, TheTableNumbersItsMissionsByPositionAndKeepsTheirTexts) {
  const std::vector<DailyMissionSlot> table = DailyMissionTable();
  ASSERT_EQ(table.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    const DailyMissionSlot& row = Numbered(table, i);
    EXPECT_EQ(row.GoalID(), i);
    // Slot numbers run from 1 while the rules are indexed from 0.
    const DailySlotRule& rule = DailySlotRules()[static_cast<std::size_t>(row.SlotNumber() - 1)];
    EXPECT_TRUE(i >= rule.firstMission && i <= rule.lastMission) << i;
  }
  // The rows whose text, name or kind disagree with one another, and the leading blanks.
  struct Row {
    std::size_t number;
    const char* name;
    const char* description;
    DailyGoalsTasks kind;
    int goal;
  };
  // Progress is measured by the kind and the amount, not by the wording: mission 4 is complete at
  // 30000 although its text says 50000, and mission 15 counts score although it speaks of hits.
  const Row rows[] = {
      {0, "100HitBalls", "Hit total 100 balls", T::Hitballs, 100},
      {4, "30000Score", "Get 50000 Scores overall", T::getScore, 30000},
      {7, "Play20Duel", " Play Duel Challenges 20 Times", T::PlayDuel, 20},
      {8, "Play40Duel", "Play Duel Challenges 40 Times", T::PlayDuel, 40},
      {9, "Play70Duel", "Play Duel Challenges 50 Times", T::PlayDuel, 50},
      {11, "PlayTotal40Games", " Play Total 40 Games", T::PlayDuel, 40},
      {15, "Get12Hits", " Get 12 Hits", T::getScore, 12},
      {21, "Throw450Fire", " Fire 450 Times", T::throwfire, 450},
      {24, "Use12Sield", " Use Shield 12 Times", T::useshield, 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(table[r.number].Name(), r.name);
    EXPECT_EQ(table[r.number].Description(), r.description);
    EXPECT_EQ(table[r.number].DailyTask(), r.kind);
    EXPECT_EQ(table[r.number].TaskAmount(), r.goal);
  }
}

TEST_F(DailyMissionTest, AFreshStartDrawsOneMissionPerSlotAndStoresTheTime) {
  engine::Log::Capture log;
  StartGame();
  const Missions drawn = StoredMissions();
  EXPECT_TRUE(InTheirRanges(drawn));
  EXPECT_EQ(Daily().SlotID, drawn);
  EXPECT_EQ(StoredTime(), kDrawTime);
  EXPECT_EQ(Daily().Progress, (Missions{0, 0, 0}));
  // The goals are not stored with the draw; they are looked up in the table by the drawn number.
  const auto& table = Daily()._DailyMissionDetails;
  EXPECT_EQ(Daily().SlotGoal1, Numbered(table, drawn[0]).TaskAmount());
  EXPECT_EQ(Daily().SlotGoal2, Numbered(table, drawn[1]).TaskAmount());
  EXPECT_EQ(Daily().SlotGoal3, Numbered(table, drawn[2]).TaskAmount());
  EXPECT_TRUE(log.Contains(std::to_string(drawn[0]) + " " + std::to_string(drawn[1]) + " " +
                           std::to_string(drawn[2])));
  EXPECT_TRUE(log.Contains(std::to_string(drawn[0]) + " " + std::to_string(drawn[1])));
  EXPECT_EQ(Daily().TimerText, "") << "no check has run yet";
}

// A range whose last number could not be drawn would still pass a plain range check, so the draws
// of 80 seeds are collected and both ends must turn up. The sets are sorted, which makes their
// first and last elements the smallest and largest missions seen.
TEST_F(DailyMissionTest, AcrossSeedsBothEndsOfEverySlotsRangeComeUp) {
  std::array<std::set<int>, 3> seen;
  for (std::uint64_t seed = 0; seed < 80; ++seed) {
    // Without the reset the draw of the previous seed would still be stored and would be picked up
    // instead of a new one.
    ResetAll();
    engine::Random::Seed(seed);
    engine::GameObject::Create("DailyMission")->AddComponent<DailyMission>();
    Frames(1);
    const Missions drawn = StoredMissions();
    ASSERT_TRUE(InTheirRanges(drawn)) << seed;
    for (std::size_t i = 0; i < 3; ++i) seen[i].insert(drawn[i]);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const DailySlotRule& rule = DailySlotRules()[i];
    EXPECT_EQ(*seen[i].begin(), rule.firstMission);
    EXPECT_EQ(*seen[i].rbegin(), rule.lastMission);
  }
}

TEST_F(DailyMissionTest, AnEventAdvancesEverySlotWhoseMissionCountsItsKind) {
  struct Case {
    Missions missions;
    DailyGoalsTasks kind;
    int points;
    Missions progress;
  };
  // In the first row 500 points go to slot 1 in full and to slot 2 in full, where the goal is just
  // 12: points are not shared between slots, nor is progress cut off at the goal. The last two
  // rows hold no mission of the event's kind, so nothing moves.
  const Case cases[] = {
      {{2, 15, 16}, T::getScore, 500, {500, 500, 0}},  // one score, two slots
      {{0, 13, 19}, T::Hitballs, 1, {1, 0, 0}},
      {{5, 7, 16}, T::HitEnemies, 1, {1, 0, 0}},
      {{0, 7, 16}, T::PlayDuel, 1, {0, 1, 0}},
      {{0, 11, 16}, T::PlayDuel, 1, {0, 1, 0}},  // "Play Total 40 Games" counts duels
      {{0, 10, 16}, T::playtotalgame, 1, {0, 1, 0}},
      {{0, 14, 16}, T::gethit, 1, {0, 1, 0}},
      {{0, 7, 18}, T::CollectCoins, 1, {0, 0, 1}},
      {{0, 7, 20}, T::throwfire, 1, {0, 0, 1}},
      {{0, 7, 16}, T::throwfire, 1, {0, 0, 0}},
      {{3, 10, 24}, T::Hitballs, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.missions[0] << " " << c.missions[1] << " " << c.missions[2] << " "
                                    << ToString(c.kind));
    ResetAll();
    StoreDraw(c.missions, kDrawTime);
    StartGame();
    Daily().UnlockAchievements(c.kind, c.points);
    EXPECT_EQ(Daily().Progress, c.progress);
    // The store must agree with the live object right after the event, without waiting for a check
    // or a save.
    EXPECT_EQ(DailyProgress(), c.progress);
  }
  // A slot number outside 1 to 3 changes no progress.
  Daily().UpdateDailyProgress(0, 5);
  // The last case above left all progress at zero, so any of these five points landing in a slot
  // would show.
  Daily().UpdateDailyProgress(4, 5);
  EXPECT_EQ(DailyProgress(), (Missions{0, 0, 0}));
}

TEST_F(DailyMissionTest, EachEventWritesItsDiagnosticsAsDebugLines) {
  StoreDraw({0, 7, 20}, kDrawTime);
  StartGame();
  engine::Log::Capture log;
  Daily().UnlockAchievements(T::throwfire, 1);
  // The kind of slot 1's mission, whatever the event; then the slot that moved.
  EXPECT_TRUE(log.ContainsDebug("HitballsTask Number"));
  EXPECT_TRUE(log.ContainsDebug("3slotnumber"));
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: throwfire 1"));
  for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Debug) << line.text;
}

TEST_F(DailyMissionTest, EachSlotPaysItsPrizeOncePerDrawAndProgressGoesOn) {
  struct Case {
    Missions missions;
    std::size_t slot;
    DailyGoalsTasks kind;
    int goal;
    Counters prize;
  };
  // Prizes are listed as coins, shields, spread fire. For mission 13 with its goal of 5, four
  // events pay nothing, the fifth pays 5 coins and 2 shields, and three more raise the progress to
  // 8 without paying again.
  const Case cases[] = {
      {{0, 7, 16}, 1, T::Hitballs, 100, {5, 0, 2}},
      {{0, 13, 16}, 2, T::gethit, 5, {5, 2, 0}},
      {{0, 7, 22}, 3, T::useshield, 8, {20, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ResetAll();
    StoreDraw(c.missions, kDrawTime);
    StartGame();
    // The payment is checked as a difference from what is held at the start, so the cases do not
    // depend on the starting amounts.
    const Counters before = Held();
    for (int i = 1; i < c.goal; ++i) Daily().UnlockAchievements(c.kind, 1);
    EXPECT_EQ(Held(), before);
    Daily().UnlockAchievements(c.kind, 1);
    const Counters paid{before.coins + c.prize.coins, before.shields + c.prize.shields,
                        before.spreadFire + c.prize.spreadFire};
    EXPECT_EQ(Held(), paid);
    EXPECT_EQ(PlayerPrefs::GetInt(DailySlotRules()[c.slot - 1].prizeKey), 1);
    for (int i = 0; i < 3; ++i) Daily().UnlockAchievements(c.kind, 1);
    EXPECT_EQ(Held(), paid) << "paid twice";
    EXPECT_EQ(Daily().Progress[c.slot - 1], c.goal + 3);
  }
}

TEST_F(DailyMissionTest, OneScoreOfTwelveCompletesMissionFifteen) {
  StoreDraw({0, 15, 16}, kDrawTime);
  StartGame();
  // Points add up over events: 11 leaves the prize unmarked, and 1 more reaches the goal of 12.
  Daily().UnlockAchievements(T::getScore, 11);
  EXPECT_FALSE(PlayerPrefs::HasKey(dailyProgress::slot2Prize));
  Daily().UnlockAchievements(T::getScore, 1);
  EXPECT_TRUE(PlayerPrefs::HasKey(dailyProgress::slot2Prize));
  EXPECT_EQ(Held(), (Counters{5, 2, 0}));
}

TEST_F(DailyMissionTest, TheShieldSwitchedOnThenOffEndsWhereItBegan) {
  StoreDraw({0, 7, 23}, kDrawTime, {0, 0, 4});
  StartGame();
  Daily().UnlockAchievements(T::useshield, 1);
  EXPECT_EQ(Daily().Progress[2], 5);
  // Points may be negative. Taking one back lowers both the live and the stored progress, here
  // from 5 to the 4 it started with.
  Daily().UnlockAchievements(T::useshield, -1);
  EXPECT_EQ(Daily().Progress[2], 4);
  EXPECT_EQ(DailyProgress()[2], 4);
}

TEST_F(DailyMissionTest, TheCountdownAndTheRenewalFollowTheTimeSinceTheDraw) {
  struct Case {
    std::int64_t span;  // seconds from the draw to the check; negative when the clock went back
    const char* text;   // after the check; "" where the renewal came first
    bool renews;
  };
  // The countdown is 24 hours minus the span, so a draw 1800 seconds in the future shows 24:30:00.
  // Renewal comes at a span of a full day or more, or once the clock is a full hour behind the
  // draw; -3599 still waits. A renewal after a day leaves the text empty, while one after a clock
  // set back leaves the long countdown standing until the next check.
  const Case cases[] = {
      {0, "New Goals In \n24:00:00", false},
      {1, "New Goals In \n23:59:59", false},
      {kDay - 1, "New Goals In \n00:00:01", false},
      {kDay, "", true},
      {3 * kDay, "", true},
      {-1800, "New Goals In \n24:30:00", false},
      {-3599, "New Goals In \n24:59:59", false},
      {-3600, "New Goals In \n25:00:00", true},
      {-7200, "New Goals In \n26:00:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    ResetAll();
    StartWithDrawMadeAgo(c.span, {0, 7, 16}, {40, 3, 2});
    const std::string drawTime = StoredTime();
    // The mark is set by hand, without winning the prize, so that its removal by the renewal can
    // be seen.
    PlayerPrefs::SetInt(dailyProgress::slot2Prize, 1);
    EXPECT_EQ(Daily().TimerText, "");
    FirstCheck();
    EXPECT_EQ(Daily().TimerText, c.text);
    // After a renewal too, this is the span that the check measured against the old draw, not one
    // counted from the new draw.
    EXPECT_EQ(Daily().span(), c.span);
    if (c.renews) {
      EXPECT_EQ(StoredTime(), Clock::Now().ToString()) << "the renewal is the new draw time";
      EXPECT_EQ(Daily().Progress, (Missions{0, 0, 0}));
      EXPECT_EQ(DailyProgress(), (Missions{0, 0, 0}));
      EXPECT_FALSE(PlayerPrefs::HasKey(dailyProgress::slot2Prize));
      EXPECT_TRUE(InTheirRanges(StoredMissions()));
      // A renewal must already be saved when the check ends, or leaving the game then could bring
      // the old draw back.
      EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
    } else {
      EXPECT_EQ(StoredTime(), drawTime);
      EXPECT_EQ(Daily().Progress, (Missions{40, 3, 2}));
    }
  }
}

TEST_F(DailyMissionTest, ADayAfterTheDrawNewMissionsComeAndTheirPrizesCanBeWonAgain) {
  StoreDraw({0, 15, 16}, kDrawTime);
  StartGame();
  Daily().UnlockAchievements(T::getScore, 12);
  ASSERT_EQ(Held(), (Counters{5, 2, 0}));
  FirstCheck();
  // The first check leaves the clock near 12:00:01.5, so this jump lands at about 11:59:58.5 the
  // next day. One second later the span is 86399 and the draw stands; the second after that makes
  // it 86400 and renews.
  Clock::Advance(kDay - 3);
  Seconds(1);
  EXPECT_EQ(StoredTime(), kDrawTime) << "a second early";
  Seconds(1);
  EXPECT_NE(StoredTime(), kDrawTime);
  EXPECT_EQ(Daily().Progress, (Missions{0, 0, 0}));
  // Slot 2's kind at its goal reaches no goal of slot 1 (whose score goals are far higher).
  const DailyMissionSlot& second = Numbered(Daily()._DailyMissionDetails, Daily().SlotID[1]);
  // One event worth the whole goal completes the new mission. The total of 10 coins and 4 shields
  // is twice slot 2's prize, so the mark from the first draw no longer blocks payment.
  Daily().UnlockAchievements(second.DailyTask(), second.TaskAmount());
  EXPECT_EQ(Held(), (Counters{10, 4, 0}));
}

TEST_F(DailyMissionTest, EachCheckFollowsTheDrawTimeAndTheZoneAsTheyAreThen) {
  testsupport::ScopedTimeZone utc("UTC0");
  // The clock is set again after the zone changes, because the same wall-clock text names a
  // different instant in another zone.
  Clock::Set(At(kDrawTime));
  Clock::Advance(0.5);
  StoreDraw({0, 7, 16}, kDrawTime);
  StartGame();
  FirstCheck();
  EXPECT_EQ(Daily().TimerText, "New Goals In \n23:59:59");
  // The stored time is changed while the game runs, so a draw time remembered from the start would
  // give the wrong countdown. At 12:00:02 the span is 3602 seconds, which leaves 22:59:58.
  PlayerPrefs::SetString(DailyMission::SavedGoalTime, "2026-06-01 11:00:00");
  Seconds(1);
  EXPECT_EQ(Daily().TimerText, "New Goals In \n22:59:58") << "an hour earlier draw";
  {
    // The same wall-clock draw time, now two hours ahead of universal time.
    testsupport::ScopedTimeZone summer(testsupport::kCentralEurope);
    // Read two hours ahead of universal time, the 11:00 draw is 09:00 universal. At 12:00:03 the
    // span is 10803 seconds, and 86400 minus that is 20:59:57.
    Seconds(1);
    EXPECT_EQ(Daily().TimerText, "New Goals In \n20:59:57");
  }
  PlayerPrefs::SetString(DailyMission::SavedGoalTime, "2026-05-31 11:00:00");
  Seconds(1);
  EXPECT_EQ(StoredTime(), Clock::Now().ToString()) << "a day-old draw renews";
  FirstCheck();  // the renewal starts the checks afresh
  EXPECT_EQ(Daily().TimerText, "New Goals In \n23:59:59") << "counting from the new draw";
}

TEST_F(DailyMissionTest, AChangeOfDaylightSavingTimeNeitherRenewsEarlyNorLate) {
  testsupport::ScopedTimeZone zone(testsupport::kCentralEurope);
  struct Case {
    const char* draw;
    std::int64_t span;  // real seconds to the check
    const char* text;
    bool renews;
  };
  // Noon on 28 March plus 23 real hours is noon on the 29th, yet an hour is still left. In
  // October, 24 real hours end at 11:00 on the wall clock, and the renewal comes then rather than
  // at noon.
  const Case cases[] = {
      // The wall clock shows the draw time again after 23 real hours in spring, 25 in autumn.
      {"2026-03-28 12:00:00", 23 * 3600, "New Goals In \n01:00:00", false},
      {"2026-03-28 12:00:00", kDay, "", true},
      {"2026-10-24 12:00:00", kDay - 1, "New Goals In \n00:00:01", false},
      {"2026-10-24 12:00:00", kDay, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.draw << " + " << c.span);
    ResetAll();
    Clock::Set(At(c.draw));
    // The half second makes the stored draw come out as exactly the case's text: the clock stands
    // in the second before draw plus span, and the helper adds one second and takes the span off
    // again. The comparison with c.draw below relies on this.
    Clock::Advance(static_cast<double>(c.span) - 0.5);
    StartWithDrawMadeAgo(c.span);
    FirstCheck();
    EXPECT_EQ(Daily().TimerText, c.text);
    EXPECT_EQ(StoredTime() != c.draw, c.renews);
  }
}

TEST_F(DailyMissionTest, AnUnreadableDrawTimeRenewsAtTheNextCheckWithOneLogLine) {
  // Each text fails in its own way: no date at all, a day that does not exist, missing seconds,
  // and an empty text.
  const char* texts[] = {"yesterday", "2026-02-30 10:00:00", "2026-06-01 12:00", ""};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ResetAll();
    StoreDraw({1, 8, 17}, text, {40, 3, 2});
    engine::Log::Capture log;
    StartGame();
    EXPECT_EQ(Daily().Progress, (Missions{40, 3, 2})) << "kept until the check";
    FirstCheck();
    EXPECT_EQ(StoredTime(), Clock::Now().ToString());
    EXPECT_EQ(Daily().Progress, (Missions{0, 0, 0}));
    // Further checks run here so that the count below covers them too. The renewal has stored a
    // readable time, so the complaint must not be repeated.
    Seconds(2);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const engine::LogLine& l) {
                              return l.text.find("cannot be read") != std::string::npos;
                            }),
              1);
    // The first 14 characters are the fixed part of the text, line break included; the remaining
    // time is left out of the comparison.
    EXPECT_EQ(Daily().TimerText.substr(0, 14), "New Goals In \n");
  }
}

TEST_F(DailyMissionTest, AStoredMissionOutsideItsSlotsRangeIsDrawnAnew) {
  // The numbers fail in different ways: 3 is a real mission but not one of slot 2's, 99 lies past
  // the table, and -1 lies before it. One bad number is enough to replace the draw already at the
  // start, and the progress of all three slots goes back to zero with it.
  const Missions damaged[] = {{0, 3, 16}, {0, 7, 99}, {-1, 7, 16}};
  for (const Missions& m : damaged) {
    ResetAll();
    StoreDraw(m, kDrawTime, {5, 5, 5});
    engine::Log::Capture log;
    StartGame();
    EXPECT_TRUE(InTheirRanges(Daily().SlotID));
    EXPECT_EQ(Daily().Progress, (Missions{0, 0, 0}));
    EXPECT_TRUE(LogHas(log, "drawing new missions"));
  }
  ResetAll();
  PlayerPrefs::SetString(DailyMission::SavedGoalTime, kDrawTime);  // a time with no missions at all
  StartGame();
  EXPECT_TRUE(InTheirRanges(Daily().SlotID));
}

TEST_F(DailyMissionTest, TheDumpShowsTheDrawProgressGoalsAndCountdown) {
  StoreDraw({2, 15, 16}, kDrawTime, {37, 0, 4});
  StartGame();
  FirstCheck();
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  DumpGameState(out);
  // Objects of this JSON type keep their insertion order and compare by it, so the order of the
  // dumped fields is checked along with their values.
  EXPECT_EQ(out["DailyMission"], (nlohmann::ordered_json{{"SlotID", {2, 15, 16}},
                                                         {"Progress", {37, 0, 4}},
                                                         {"SlotGoal1", 10000},
                                                         {"SlotGoal2", 12},
                                                         {"SlotGoal3", 10},
                                                         {"TimerText", "New Goals In \n23:59:59"}}));
}

}  // namespace
