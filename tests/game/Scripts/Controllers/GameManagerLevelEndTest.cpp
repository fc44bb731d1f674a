// How a level ends, pause, saving the result and leaving, through the real scenes.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/Layers.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameFixture.h"
#include "game/Scripts/Controllers/GameManagerFixture.h"

namespace {

using engine::Time;

using gametest::GameManagerTest;

// The rows replay level 1 within one running game, so each has to leave the level before the next
// sets it up. They sit on both sides of the first and last thresholds: 1099 earns nothing and 1100
// one star, 1299 still two and 1300 three, while 5000 shows that the count stops at three.
TEST_F(GameManagerTest, StarsCountTheMilestonesReached) {
  struct Case {
    int points;
    int stars;
    const char* sound;
  };
  // Level 1: 1100, 1200, 1300.
  const Case cases[] = {{0, 0, "_bonus"},
                        {1099, 0, "_bonus"},
                        {1100, 1, "_bonus"},
                        {1200, 2, "_bonus"},
                        {1299, 2, "_bonus"},
                        {1300, 3, "_winwithThreeStars"},
                        {5000, 3, "_winwithThreeStars"}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    CompleteLevel(1, c.points);
    EXPECT_EQ(Game().star(), c.stars);
    EXPECT_EQ(Game().Score(), c.points);
    // The clip follows the stars of this run: three get the winning sound, and a completion with
    // no star still plays the bonus one.
    EXPECT_EQ(Sound().effectClip(), c.sound);
    Leave();
  }
}

TEST_F(GameManagerTest, CompletionEndsTheLevelShowsTheResultAndSaves) {
  StartGame();
  // The capture opens before the level is set up, so the check below that no played game was
  // reported covers the whole run.
  engine::Log::Capture log;
  CompleteLevel(2, 1210);
  LevelManager& level = LevelManager::Instance();
  EXPECT_TRUE(Game().isgameended);
  EXPECT_FALSE(Game().TimeBasedLevels());
  EXPECT_FALSE(level.BallHandler->activeSelf());
  EXPECT_FALSE(level.EnemyHandler->activeSelf());
  EXPECT_FALSE(level.Player->activeSelf());
  EXPECT_FALSE(ControlsShown());
  EXPECT_EQ(Sound().musicClip(), "GamePlaySound");
  EXPECT_FALSE(Sound().musicPlaying());
  EXPECT_TRUE(Hud().IsLevelcomplete);
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
  EXPECT_TRUE(Hud().EndGamePanel->activeSelf());
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: getScore 1210"));
  EXPECT_FALSE(log.ContainsDebug("Daily mission progress: playtotalgame 1"));

  const GameData stored = StoredProgress();
  // Records are stored by position, one below the level id: level 2 is at index 1. Index 2 is
  // level 3, which stays locked in the stored data after this completion.
  const PlayerData& saved = *stored._data[1];
  EXPECT_EQ(saved.Stars(), 2);
  EXPECT_EQ(saved.Score(), 1210);
  // A normal level has no clock, so the time saved with it is 0.
  EXPECT_EQ(saved.Time(), 0.0f);
  EXPECT_TRUE(saved.Unlocked());
  EXPECT_FALSE(stored._data[2]->Unlocked());
}

TEST_F(GameManagerTest, SavedStarsNeverGoDownButTheScoreIsTheLastRuns) {
  StartGame();
  // The first run stores three stars and the second earns one. The larger star count is kept, but
  // the score is overwritten: 1300 becomes 1100 although it was the better result.
  CompleteLevel(1, 1300);
  Leave();
  engine::Log::Capture log;
  CompleteLevel(1, 1100);
  EXPECT_EQ(Game().star(), 1);
  EXPECT_EQ(Game().Playersavedstar(), 3);
  EXPECT_TRUE(log.ContainsDebug("PlayerSavedStar:3"));
  EXPECT_TRUE(log.Contains("Saving Data: Level ID: 1 Timer: 0 Score: 1100 Stars: 3"));
  EXPECT_EQ(StoredProgress()._data[0]->Stars(), 3);
  EXPECT_EQ(StoredProgress()._data[0]->Score(), 1100);
}

TEST_F(GameManagerTest, ATimedLevelSavesTheClockItEndedOn) {
  StartGame();
  SetUpLevel(4);
  Game().PlayGame();
  Game().AddPoints(2860);
  engine::Log::Capture log;
  // Level 4 lasts 45 s and has a goal of 0, so the clock itself completes and saves it, with no
  // call to LevelComplete here. The extra half second puts the last tick well inside the wait.
  // 2860 lies between 2850 and 2950, hence two stars.
  Seconds(45.5);
  EXPECT_TRUE(log.ContainsDebug("PlayerSavedStar:2"));
  EXPECT_TRUE(log.Contains("Saving Data: Level ID: 4 Timer: 0 Score: 2860 Stars: 2"));
  EXPECT_EQ(StoredProgress()._data[3]->Time(), 0.0f);
}

TEST_F(GameManagerTest, FailureReportsThePointsAndAGamePlayedAndSavesNothing) {
  StartGame();
  SetUpLevel(3);
  Game().PlayGame();
  Game().AddPoints(1200);
  // The snapshot is taken after set-up and scoring, so a difference at the end could come only
  // from GameOver.
  const std::string before = StoredText();
  engine::Log::Capture log;
  Game().GameOver();
  EXPECT_TRUE(Game().isgameended);
  EXPECT_EQ(Game().Score(), 1200);
  EXPECT_FALSE(Hud().IsLevelcomplete);
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
  EXPECT_TRUE(Hud().EndGamePanel->activeSelf());
  EXPECT_EQ(Sound().effectClip(), "GameOver");
  EXPECT_FALSE(Sound().musicPlaying());
  EXPECT_FALSE(LevelManager::Instance().Player->activeSelf());
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: getScore 1200"));
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: playtotalgame 1"));
  EXPECT_EQ(StoredText(), before);
}

TEST_F(GameManagerTest, ADuelsEndShowsAndPostsTheScoreAndSavesNothing) {
  StartGame();
  SetUpDuel();
  Game().PlayGame();
  Game().AddPoints(3400);
  // Switched on by hand, so that the check below shows OnlineGameOver closing it and not merely
  // finding it closed.
  Game().ReviveObject->SetActive(true);
  const std::string before = StoredText();
  engine::Log::Capture log;
  Game().OnlineGameOver();
  EXPECT_TRUE(Hud().OnlineScreen->activeSelf());
  EXPECT_TRUE(Hud().OnlineScore->gameObject().activeSelf());
  EXPECT_EQ(Hud().OnlineScore->text(), "Score: 3400");
  EXPECT_FALSE(Hud().playbutton->activeSelf());
  EXPECT_FALSE(Game().ReviveObject->activeSelf());
  EXPECT_FALSE(Hud().EndGamePanel->activeSelf());
  // A duel ends on its own screen and leaves this flag alone, unlike GameOver and LevelComplete.
  // Code that waits for isgameended would not notice the end of a duel.
  EXPECT_FALSE(Game().isgameended);
  EXPECT_EQ(Sound().effectClip(), "GameOver");
  EXPECT_FALSE(LevelManager::Instance().Player->activeSelf());
  // Asserted, because the next lines index the first entry and an empty list has none.
  ASSERT_EQ(PlayServices::Instance().postedScores().size(), 1u);
  EXPECT_EQ(PlayServices::Instance().postedScores()[0].score, 3400);
  EXPECT_EQ(PlayServices::Instance().postedScores()[0].leaderboard, "leaderboard_leaderboard_highscore");
  EXPECT_TRUE(log.ContainsDebug("3400"));
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: PlayDuel 1"));
  EXPECT_FALSE(LogHas(log, "Daily mission progress: getScore", engine::LogLevel::Debug));
  EXPECT_EQ(StoredText(), before);
}

TEST_F(GameManagerTest, PlayStartsTimeAndShowsTheControlsHalfASecondLater) {
  StartGame();
  SetUpLevel(1);
  // Both panels are opened first, so that finding them closed afterwards is the work of PlayGame.
  UIController::Instance().InsufficientCoinPanel->SetActive(true);
  Hud().StartScreen->SetActive(true);
  Game().PlayGame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Game().Paused());
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  EXPECT_FALSE(UIController::Instance().InsufficientCoinPanel->activeSelf());
  EXPECT_FALSE(UIController::Instance().coinframe->activeSelf());
  EXPECT_EQ(Sound().effectClip(), "ButtonClick");
  // Sixty frames make a second here, so 29 end just short of the half second and two more pass it.
  // A check on frame 30 itself would hang on rounding.
  Frames(29);
  EXPECT_FALSE(ControlsShown());
  Frames(2);
  EXPECT_TRUE(ControlsShown());
}

TEST_F(GameManagerTest, PauseSavesTheTimeScaleAndResumeRestoresIt) {
  StartGame();
  SetUpLevel(1);
  Game().PlayGame();
  // A second of play lets the delayed controls appear; otherwise their absence after Pause would
  // prove nothing.
  Seconds(1);
  // A scale other than the usual 1 shows that resuming restores the saved value and does not
  // simply write 1.
  Game().SetTimeScale(0.5f);
  Game().Pause();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Game().Paused());
  EXPECT_TRUE(Hud().StartScreen->activeSelf());
  EXPECT_FALSE(ControlsShown());
  EXPECT_FALSE(ChargeButtonsInteractable());

  // Pause is a toggle: the second call resumes.
  Game().Pause();
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(Game().Paused());
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  EXPECT_TRUE(ControlsShown());
  EXPECT_TRUE(ChargeButtonsInteractable());
}

TEST_F(GameManagerTest, InADuelPauseUsesTheDuelScreen) {
  StartGame();
  SetUpDuel();
  Game().PlayGame();
  Game().Pause();
  EXPECT_TRUE(Hud().OnlineScreen->activeSelf());
  EXPECT_FALSE(Hud().StartScreen->activeSelf());
  Game().Pause();
  EXPECT_FALSE(Hud().OnlineScreen->activeSelf());
}

TEST_F(GameManagerTest, SetTimeScaleRemembersTheScaleForReset) {
  StartGame();
  Time::SetTimeScale(1);
  Game().SetTimeScale(0);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Game().ResetTimeScale();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, LeavingUnloadsTheLevelAndRestoresWhatPlayChanged) {
  StartGame();
  SetUpLevel(4);
  Game().PlayGame();
  Seconds(2);
  Game().Pause();
  // These states are set by hand to stand for what play leaves behind; UnLoadLevel has to undo
  // each of them, or the next level would start with them.
  Layers::IgnoreLayerCollision(8, 9, true);
  Layers::IgnoreLayerCollision(15, 9, true);
  Game().isrevive = true;
  Game().ReviveObject->SetActive(true);
  Game().UnLoadLevel();
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(15, 9));
  EXPECT_TRUE(ChargeButtonsInteractable());
  EXPECT_TRUE(UIController::Instance().coinframe->activeSelf());
  EXPECT_FALSE(Game().isgameended);
  EXPECT_FALSE(Game().isrevive);
  EXPECT_FALSE(Game().ReviveObject->activeSelf());
  // Left from the pause screen: the pause ends with the level and the menu runs.
  EXPECT_FALSE(Game().Paused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Game().IsInvoking("GameTimerCounter"));
  // The resets above hold as soon as UnLoadLevel returns, but the level scene and its singletons
  // go on the next frame.
  Frames(1);
  EXPECT_FALSE(LevelManager::IsInitialized());
  EXPECT_FALSE(PoolingPlayerController::IsInitialized());
  EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
}

TEST_F(GameManagerTest, ANormalLevelAfterLeavingATimedOneNeitherEndsNorFailsOnItsOwn) {
  StartGame();
  SetUpLevel(4);
  Game().PlayGame();
  // Three seconds of play leave 42 on the clock. The 60 s spent in level 1 are longer than that,
  // so a countdown that outlived its level would show up as an ended game.
  Seconds(3);
  Game().Pause();
  Leave();
  SetUpLevel(1);
  Game().PlayGame();
  Seconds(60);
  EXPECT_FALSE(Game().isgameended);
  EXPECT_EQ(Game().LocalTimer(), 0);
  EXPECT_FALSE(Hud().EndGamePanel->activeSelf());
}

TEST_F(GameManagerTest, ALevelLeftBeforeTheControlsAppearDoesNotShowTheNextLevelsControls) {
  StartGame();
  SetUpLevel(1);
  Game().PlayGame();
  // Shorter than the half-second delay, so the call that shows the controls is still pending when
  // the level is left.
  Seconds(0.2);
  Leave();
  engine::Log::Capture log;
  SetUpLevel(2);
  // With the scale at 0 a leftover delayed call would not come due, and the test would pass
  // without testing anything.
  Time::SetTimeScale(1);  // time runs, but play has not started
  Seconds(1);
  EXPECT_FALSE(ControlsShown());
  EXPECT_FALSE(LogHas(log, "has no registered instance", engine::LogLevel::Error));
}

TEST_F(GameManagerTest, ALevelEndsOnceWhateverCallsComeLater) {
  StartGame();
  SetUpLevel(1);
  Game().PlayGame();
  Game().AddPoints(1300);
  Game().LevelComplete();
  // The player hit just before the last ball went: its delayed death arrives after the end.
  Game().GameOver();
  EXPECT_TRUE(Hud().IsLevelcomplete);
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
  EXPECT_EQ(StoredProgress()._data[0]->Stars(), 3);
}

TEST_F(GameManagerTest, WhileTheReviveDialogIsOpenThePlayersDeathWaitsForIt) {
  StartGame();
  SetUpLevel(1);
  Game().PlayGame();
  // OfferRevive must really open the dialog, since the rest of the test depends on GameOver being
  // held back by it.
  ASSERT_TRUE(Game().OfferRevive());
  Game().GameOver();
  EXPECT_FALSE(Game().isgameended);
  EXPECT_FALSE(Hud().EndGamePanel->activeSelf());
  Seconds(3.1);
  EXPECT_TRUE(Game().isgameended) << "run out, the dialog fails the level";
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
}

TEST_F(GameManagerTest, TheClockAndACompletionCloseAnOpenReviveDialog) {
  StartGame();
  SetUpLevel(4);
  Game().PlayGame();
  Game().AddPoints(2800);
  // The dialog opens with 0.8 s left of the 45, so the next second crosses the end of the clock.
  Seconds(44.2);
  ASSERT_TRUE(Game().OfferRevive());
  Seconds(1);
  EXPECT_FALSE(Game().ReviveObject->activeSelf());
  EXPECT_TRUE(Hud().IsLevelcomplete) << "the clock decides: the goal is reached";
  EXPECT_FALSE(Game().isrevive);
  Leave();

  SetUpLevel(2);
  Game().PlayGame();
  ASSERT_TRUE(Game().OfferRevive());
  Game().LevelComplete();
  EXPECT_FALSE(Game().ReviveObject->activeSelf());
  // Longer than the 3.1 s after which an unanswered dialog fails the level in the test above, so
  // the completed result has to outlast the closed dialog's deadline.
  Seconds(4);
  EXPECT_TRUE(Hud().IsLevelcomplete);
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
}

}  // namespace
