// Level set-up, the clock of timed levels, points and the coin-drop counter, through the real scenes.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/GameFixture.h"
#include "game/Scripts/Controllers/GameManagerFixture.h"

namespace {

using engine::Color;
using engine::Time;

using gametest::GameManagerTest;

TEST_F(GameManagerTest, FirstFrameSetsTuningAndSumsTheWorldsStars) {
  // Progress is stored before StartGame because the first frame reads it. The levels chosen are
  // the edges of the two worlds, 1 to 15 and 16 to 30: 3 + 2 = 5 and 1 + 3 = 4. If level 15 were
  // counted in the second world, the totals would be 3 and 6.
  StoreProgress([](PlayerData& r) {
    if (r.LevelID() == 1) r.SetStars(3);
    if (r.LevelID() == 15) r.SetStars(2);
    if (r.LevelID() == 16) r.SetStars(1);
    if (r.LevelID() == 30) r.SetStars(3);
  });
  // Set to another value first, so that the 120 below must come from the game's start.
  engine::Application::SetSleepTimeout(0);
  StartGame();
  EXPECT_EQ(Game().PlayerMovementSpeed(), 5.0f);
  EXPECT_EQ(Game().ForceSpeed(), 70.0f);
  EXPECT_EQ(Game().GroundForce(), 250.0f);
  EXPECT_EQ(Game().World1Stars(), 5);
  EXPECT_EQ(Game().World2Stars(), 4);
  EXPECT_EQ(engine::Application::SleepTimeout(), 120);
  EXPECT_FALSE(Game().isgameended);
}

// Stars hand-edited far beyond three would overflow the sums: each counts as three.
TEST_F(GameManagerTest, StarsBeyondThreeCountAsThreeInTheWorldTotals) {
  // Writes progress without changes, to have a valid text to edit.
  StoreProgress();
  std::string text = StoredText();
  for (const char* level : {"\"_levelId\":1,", "\"_levelId\":2,", "\"_levelId\":16,"}) {
    // The search covers the id together with its stars field, and the length of the id is then
    // added, so the position points at the stars alone. The comma after the id keeps 1 from
    // matching 15.
    const size_t at = text.find(std::string(level) + "\"_stars\":0") + std::string(level).size();
    text.replace(at, std::string("\"_stars\":0").size(), "\"_stars\":2147483647");
  }
  engine::PlayerPrefs::SetString("LevelData", text);
  StartGame();
  // Levels 1 and 2 count three each, giving 6; level 16 gives the second world its 3.
  EXPECT_EQ(Game().World1Stars(), 6);
  EXPECT_EQ(Game().World2Stars(), 3);
}

TEST_F(GameManagerTest, PointsStopAtTheIntegerLimit) {
  StartGame();
  SetUpLevel(1);
  Game().AddPoints(2147483640);
  // The plain sum would be 2147483865, which is 218 past the largest 32-bit integer. The total
  // stops at the limit, and the subtraction below then works from there as usual.
  Game().AddPoints(225);
  EXPECT_EQ(Game().Points(), 2147483647);
  Game().SubtractPoints(1);
  EXPECT_EQ(Game().Points(), 2147483646);
}

TEST_F(GameManagerTest, SettingUpATimedLevelFreezesTimeAndArmsItsClock) {
  StartGame();
  engine::Log::Capture log;
  Time::SetTimeScale(1);
  // Called directly, with the scale at 1 beforehand, so that both the freeze and the moment before
  // the scene is ready can be checked.
  Game().GetLevelDetails(4);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(SoundManager::Instance().musicClip(), "GamePlaySound");
  EXPECT_FALSE(LevelManager::IsInitialized());  // the level scene is ready on a later frame
  Frames(1);
  EXPECT_TRUE(LevelManager::IsInitialized());
  EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));

  EXPECT_EQ(Game().LevelId, 4);
  EXPECT_EQ(Game()._leveltype(), LevelTypes::TimeBase);
  EXPECT_TRUE(Game().TimeBasedLevels());
  EXPECT_EQ(Game().TimeMileStone(), 45);
  EXPECT_EQ(Game().LocalTimer(), 45);
  // Timing is the catalogue's spawn figure, separate from the 45 s limit.
  EXPECT_EQ(Game().Timing(), 20);
  EXPECT_EQ(Game().ScoreMilestone(), 0);
  EXPECT_EQ(Game().Star1Milestone(), 2750);
  EXPECT_EQ(Game().Star2Milestone(), 2850);
  EXPECT_EQ(Game().Star3Milestone(), 2950);
  EXPECT_EQ(Game().BallsStatus(), "Xl");
  EXPECT_EQ(Game().LevelMessage(), "Survive the clock and destroy the balls.");
  EXPECT_FALSE(Game().online);
  EXPECT_FALSE(Game().isrevive);
  // The countdown is armed during set-up although time stands still; it begins to tick once
  // PlayGame lets time run.
  EXPECT_TRUE(Game().IsInvoking("GameTimerCounter"));
  EXPECT_TRUE(log.ContainsDebug("TimeBase"));
}

TEST_F(GameManagerTest, EachKindOfLevelGetsItsMessageAndWave) {
  struct Case {
    int level;
    LevelTypes kind;
    const char* balls;
    const char* ballsLogged;
    const char* message;
    int timing;
  };
  const Case cases[] = {
      {1, LevelTypes::Normal, "L", "L", "Destroy all balls to complete the level.", 0},
      {7, LevelTypes::Endless, "S, S, S, S", "S S S S",
       "Destroy as many balls until you get hit.\n 3 ball hits = enemy down", 15},
      {24, LevelTypes::Normal, "S, Xl, L, M", "S Xl L M",
       "Destroy all balls to complete the level.\n 3 ball hits = enemy down", 15},
      {10, LevelTypes::TimeBase, "Xl, M", "Xl M", "Survive the clock and destroy the balls.", 10},
  };
  StartGame();
  // The order of the rows matters: level 24 expects a Timing of 15 because level 7 ran before it
  // and a normal level leaves the value alone. Level 1 comes first and so still sees 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine::Log::Capture log;
    SetUpLevel(c.level);
    EXPECT_EQ(Game()._leveltype(), c.kind);
    EXPECT_EQ(Game().BallsStatus(), c.balls);
    EXPECT_TRUE(log.ContainsDebug(c.balls));
    // The ball list is logged in two forms, with commas as displayed and with spaces alone.
    EXPECT_TRUE(log.ContainsDebug(c.ballsLogged));
    EXPECT_EQ(Game().LevelMessage(), c.message);
    // Timing keeps its last value where a kind does not set it.
    EXPECT_EQ(Game().Timing(), c.timing);
    EXPECT_EQ(Game().TimeBasedLevels(), c.kind == LevelTypes::TimeBase);
    if (c.kind != LevelTypes::TimeBase) {
      EXPECT_EQ(Game().LocalTimer(), 0);
    }
    Game().UnLoadLevel();
    Frames(1);
  }
}

TEST_F(GameManagerTest, TheSecondWorldSwitchesTheScenery) {
  StartGame();
  const UIController& ui = UIController::Instance();
  SetUpLevel(16);
  EXPECT_EQ(Game().Environementype(), LevelEnvironment::SnowVillage);
  EXPECT_FALSE(ui.Environments[0]->activeSelf());
  EXPECT_TRUE(ui.Environments[1]->activeSelf());
}

TEST_F(GameManagerTest, ADuelHasNoClockNoGoalAndTheFirstLevelsScenery) {
  StartGame();
  SetUpLevel(4);  // a timed level before it: its clock must not carry over
  Game().UnLoadLevel();
  Frames(1);
  // Shown by hand, so that the check below proves the duel's set-up hides it.
  Hud().TimerFrame->SetActive(true);
  SetUpDuel();
  EXPECT_EQ(Game().LevelId, 0);
  EXPECT_TRUE(Game().online);
  EXPECT_EQ(Game().ScoreMilestone(), 0);
  // Level 4 left 20 here, so a duel sets its own value, unlike a normal level.
  EXPECT_EQ(Game().Timing(), 10);
  EXPECT_FALSE(Game().TimeBasedLevels());
  EXPECT_FALSE(Game().IsInvoking("GameTimerCounter"));
  EXPECT_FALSE(Hud().TimerFrame->activeSelf());
  EXPECT_EQ(Game().Environementype(), LevelEnvironment::Town);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(LevelManager::IsInitialized());
}

TEST_F(GameManagerTest, TheClockRunsOnlyInPlayTimeAndEndsTheLevelByItsGoal) {
  StartGame();
  SetUpLevel(4);
  Seconds(10);  // the start-level screen is open: time scale 0
  EXPECT_EQ(Game().LocalTimer(), 45);

  Game().PlayGame();
  // One frame short of the first second; the two frames after it make the first tick certain
  // without resting on the exact frame.
  Frames(59);
  EXPECT_EQ(Game().LocalTimer(), 45);
  Frames(2);
  EXPECT_EQ(Game().LocalTimer(), 44);
  EXPECT_EQ(TimerText(), "44");
  EXPECT_EQ(TimerColor(), Color::white());

  Game().Pause();
  // Paused time does not count, so the 20 s leave the clock at 44.
  Seconds(20);
  EXPECT_EQ(Game().LocalTimer(), 44);
  Game().Pause();

  Seconds(33);  // 34 s of play
  EXPECT_EQ(Game().LocalTimer(), 11);
  EXPECT_EQ(TimerColor(), Color::white());
  // The colour turns at 10, not before: 11 is still white.
  Seconds(1);
  EXPECT_EQ(TimerText(), "10");
  EXPECT_EQ(TimerColor(), Color::green());
  EXPECT_FALSE(Game().isgameended);

  Seconds(10);  // 45 s of play
  EXPECT_EQ(Game().LocalTimer(), 0);
  EXPECT_EQ(TimerText(), "0");
  EXPECT_TRUE(Game().isgameended);
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");  // goal 0: the end of the clock is enough
  EXPECT_FALSE(Game().IsInvoking("GameTimerCounter"));
  // More time after the end must not take the clock below zero.
  Seconds(5);
  EXPECT_EQ(Game().LocalTimer(), 0);
}

TEST_F(GameManagerTest, AtZeroATimedLevelBelowItsGoalFails) {
  struct Case {
    int points;
    const char* result;
  };
  for (const Case& c : {Case{899, "Level Failed"}, Case{900, "Level Complete"}}) {
    SCOPED_TRACE(c.points);
    // Both rounds start from a fresh game, so the first result cannot colour the second.
    ResetAll();
    StartGame();
    SetUpLevel(5);  // 60 s, goal 900
    Game().PlayGame();
    Game().AddPoints(c.points);
    // One tick is left at this point. The 900 points already meet the goal, yet a timed level goes
    // on until its clock runs out, and reaching the goal exactly is then enough.
    Seconds(59.5);
    EXPECT_FALSE(Game().isgameended);
    Seconds(1);
    EXPECT_TRUE(Game().isgameended);
    EXPECT_EQ(Hud().FinalResultMsg->text(), c.result);
  }
}

TEST_F(GameManagerTest, EachBallSizeIsWorthItsPoints) {
  struct Case {
    BallSize size;
    int points;
    const char* shown;
  };
  const Case cases[] = {{BallSize::S, 225, "0225"},
                        {BallSize::M, 175, "0175"},
                        {BallSize::L, 125, "0125"},
                        {BallSize::Xl, 100, "0100"},
                        {static_cast<BallSize>(4), 0, "0000"}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // A new level for each size, since points add up: without it the second row would read 225 +
    // 175 = 400. The display pads to four digits, and the value 4 in the last row earns nothing.
    SetUpLevel(1);
    Game().CheckChiildCount(c.size);
    EXPECT_EQ(Game().Points(), c.points);
    EXPECT_EQ(PointsText(), c.shown);
    Game().UnLoadLevel();
    Frames(1);
  }
  EXPECT_GT(GameManager::kBallPoints[static_cast<int>(BallSize::S)],
            GameManager::kBallPoints[static_cast<int>(BallSize::Xl)]);
}

TEST_F(GameManagerTest, AnEndlessLevelCompletesAtItsGoalThenShowsThePoints) {
  StartGame();
  SetUpLevel(7);  // goal 4500
  Game().PlayGame();
  Game().AddPoints(4400);
  EXPECT_FALSE(Game().isgameended);
  // The medium ball adds 175 and takes 4400 to 4575, past the goal of 4500. The level ends within
  // this call, and the ball that crossed the goal is part of the score that is saved and shown.
  Game().CheckChiildCount(BallSize::M);
  EXPECT_TRUE(Game().isgameended);
  EXPECT_EQ(Game().Score(), 4575);
  EXPECT_EQ(PointsText(), "4575");
  EXPECT_EQ(StoredProgress()._data[6]->Score(), 4575);
}

TEST_F(GameManagerTest, ADuelIgnoresTheKindOfTheLevelBeforeIt) {
  StartGame();
  SetUpLevel(7);  // endless: a duel would otherwise complete on its first points (goal 0)
  Game().UnLoadLevel();
  Frames(1);
  SetUpDuel();
  Game().PlayGame();
  Game().AddPoints(5000);
  // The old kind is still stored, so what keeps the duel going is not a reset of this value.
  EXPECT_EQ(Game()._leveltype(), LevelTypes::Endless);
  EXPECT_FALSE(Game().isgameended);
  EXPECT_EQ(Game().Points(), 5000);
}

TEST_F(GameManagerTest, FiringNeverTakesPointsBelowZero) {
  StartGame();
  SetUpLevel(1);
  // A marker text reveals whether the display is written. Subtracting at 0 leaves it alone, while
  // going from 1 down to 0 refreshes it to 0000.
  Hud().PointsText->SetText("untouched");
  Game().SubtractPoints(1);
  EXPECT_EQ(Game().Points(), 0);
  EXPECT_EQ(PointsText(), "untouched");  // no refresh at 0
  Game().AddPoints(1);
  Game().SubtractPoints(1);
  EXPECT_EQ(Game().Points(), 0);
  EXPECT_EQ(PointsText(), "0000");
}

TEST_F(GameManagerTest, EveryFifthHitArmsTheCoin) {
  StartGame();
  // The counter runs 1, 2, 3, 4, 0 and the flag is true just on the call that wraps it; the next
  // call clears it. Eleven calls cover two full rounds and the clearing after the second.
  const bool armed[] = {false, false, false, false, true, false, false, false, false, true, false};
  for (size_t call = 0; call < std::size(armed); ++call) {
    Game().AddCoinsAppearance();
    EXPECT_EQ(Game().doescoininstantiate(), armed[call]) << "call " << call + 1;
    EXPECT_EQ(Game().CoinsAppear(), static_cast<int>((call + 1) % 5));
  }
}

TEST_F(GameManagerTest, LeavingResetsPointsDisplayMusicAndRecountsStars) {
  StartGame();
  SetUpLevel(10);
  Game().PlayGame();
  Game().AddPoints(3600);  // two stars of 3300, 3560, 3700
  // Level 10 runs for 50 s, so this passes its end and the result is saved before the level is
  // left.
  Seconds(50.5);
  ASSERT_TRUE(Game().isgameended);
  Game().UnLoadLevel();
  EXPECT_EQ(Game().Points(), 0);
  EXPECT_EQ(PointsText(), "0000");
  EXPECT_EQ(Hud().FinalResultMsg->text(), "");
  EXPECT_EQ(SoundManager::Instance().musicClip(), "MenuSound");
  EXPECT_TRUE(SoundManager::Instance().musicPlaying());
  // The text returns to the level's full limit, and the colour to white after the green of the
  // last ten seconds.
  EXPECT_EQ(TimerText(), "50");
  EXPECT_EQ(TimerColor(), Color::white());
  // The total is counted again on leaving, which brings in the two stars just earned; level 10
  // belongs to the first world, so the second stays at 0.
  EXPECT_EQ(Game().World1Stars(), 2);
  EXPECT_EQ(Game().World2Stars(), 0);
}

}  // namespace
