// What the results and the duel's end offer a player, through the real scenes: the next level after
// a win, why a level was lost, and the rank of a duel's score with a retry.
#include <string>

#include "GPGSIds.h"
#include "engine/replay/Recorder.h"
#include "engine/ui/Button.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

// Drives the real scenes headless and checks what a finished run puts on screen. A test starts the
// menu, enters a level through the command-line path or the duel by its button, then ends the run
// with added points, a dropped ball or the clock. It then runs frames until the end panel is up
// and looks objects up by name to see what is shown, what it says and what can be tapped. Tests
// about replays also hold a scoped hook on the process-wide recorder, which must be in place
// before the run starts.
class ResultsPanelTest : public SceneTest {
 protected:
  // Records as the game does with a data folder, keeping what it hands over in `kept`.
  struct Recording {
    // Each entry is the file name, a space and the result as JSON, such as `duel.ssr
    // {"outcome":"duel","points":700}`.
    std::vector<std::string> kept;
    Recording() {
      engine::Recorder& recorder = engine::Recorder::Get();
      recorder.SetNamer([](const nlohmann::ordered_json& run) { return run.value("name", "") + ".ssr"; });
      // The sink captures `this`, so the object must stay where it was built for as long as the
      // sink is set.
      recorder.SetSink([this](engine::Recording&& r, const std::string& name) {
        kept.push_back(name + " " + r.result.dump());
      });
      recorder.SetEnabled(true);
    }
    // Runs when the test body ends, before TearDown, so the global recorder does not keep a sink
    // pointing at a dead object.
    ~Recording() {
      engine::Recorder::Get().SetEnabled(false);
      engine::Recorder::Get().SetSink(nullptr);
    }
  };
  // Shown comes first, so a missing or inactive object gives false before its Button is looked up.
  static bool Tappable(const char* name) {
    return Shown(name) && Named(name)->GetComponent<engine::Button>()->interactable();
  }
  // Nothing is checked here: the name must belong to an existing object with a Text component.
  static std::string TextOf(const char* name) { return Named(name)->GetComponent<engine::Text>()->text(); }
  static void PlayFromTheCommandLine(int level) {
    StartLevelFromCommandLine(level);
    // Tap asserts that its button is active, so the start screen gets a frame first.
    Frames(1);
    Tap("PlayButton");
  }
};

TEST_F(ResultsPanelTest, AWonLevelOffersTheNextOneFromItsWorld) {
  StartGame();
  PlayFromTheCommandLine(15);
  Game().AddPoints(2000);
  Game().LevelComplete();
  ASSERT_TRUE(RunUntil(ResultsShown, 3));
  EXPECT_TRUE(Shown("NextLevelButton"));
  EXPECT_FALSE(Shown("FailReason"));
  Tap("NextLevelButton");
  ASSERT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(Hud().Leveltxt->text(), "Level 16");
  EXPECT_TRUE(Shown("SnowWorld"));
  // Its way back leads to the snow village's levels.
  Tap("LeaveLevelButton");
  EXPECT_TRUE(Shown("World2Levels"));
}

TEST_F(ResultsPanelTest, TheLastLevelHasNoNextOne) {
  StartGame();
  PlayFromTheCommandLine(30);
  Game().AddPoints(100);
  Game().LevelComplete();
  ASSERT_TRUE(RunUntil(ResultsShown, 3));
  EXPECT_FALSE(Shown("NextLevelButton"));
  EXPECT_TRUE(Shown("RetryButton"));
}

TEST_F(ResultsPanelTest, AFailedLevelSaysWhy) {
  StartGame();
  PlayFromTheCommandLine(1);
  DropABallOnThePlayer();
  ASSERT_TRUE(RunUntil([] { return Shown("ReviveObject"); }, 3));
  // Declining the revive is what lets the failed run go on to its results.
  Tap("ReviveCancelButton");
  ASSERT_TRUE(RunUntil(ResultsShown, 3));
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
  EXPECT_TRUE(Shown("FailReason"));
  EXPECT_EQ(TextOf("FailReason"), "You were hit.");
  EXPECT_FALSE(Shown("NextLevelButton"));
  EXPECT_FALSE(Shown("stars0")) << "no empty star row";

  // Level 5 is timed: 60 seconds for a score of 900.
  Tap("BackToMenuButton");
  PlayFromTheCommandLine(5);
  // Kept out of the balls' way: the clock is what ends this one.
  ASSERT_TRUE(RunUntil(
      [] {
        // Set inside the condition so that it is renewed before every frame. The 65 seconds leave
        // 5 beyond the level's 60, and no points are added towards the 900.
        PoolingPlayerController::Instance()._revivingpause = true;
        return ResultsShown();
      },
      65));
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
  EXPECT_EQ(TextOf("FailReason"), "The clock ran out below the score goal.");
}

TEST_F(ResultsPanelTest, TheDuelsEndShowsTheScoresRankAndARetry) {
  LocalGameService& service = LocalGameService::Get();
  service.Activate();
  service.Authenticate([](SignInStatus) {});
  // The duel's 1000 points fall between 3000 and 100, which gives rank 3.
  for (const int score : {5000, 3000, 100})
    service.ReportScore(score, GPGSIds::leaderboard_leaderboard_highscore, {});
  StartGame();
  Tap("DuelButton");
  EXPECT_FALSE(Shown("DuelRetryButton"));
  Tap("playbutton");
  Game().AddPoints(1000);
  DropABallOnThePlayer();
  ASSERT_TRUE(RunUntil([] { return Shown("OnlineScore"); }, 3));
  EXPECT_TRUE(Shown("OnlineRank"));
  EXPECT_EQ(TextOf("OnlineRank"), "Rank 3 on the leaderboard");
  EXPECT_TRUE(Shown("DuelRetryButton"));
  EXPECT_FALSE(Shown("playbutton"));
  Tap("DuelRetryButton");
  Frames(1);
  EXPECT_TRUE(Shown("OnlineScreen"));
  EXPECT_TRUE(Shown("playbutton"));
  EXPECT_FALSE(Shown("OnlineRank"));
  EXPECT_FALSE(Shown("DuelRetryButton"));
  EXPECT_EQ(Game().Points(), 0);
}

TEST_F(ResultsPanelTest, WatchReplayIsOfferedOnceTheRunsRecordingIsKept) {
  StartGame();
  EXPECT_FALSE(Tappable("WatchReplayButton")) << "no recording without a data folder";
  const Recording recording;
  PlayFromTheCommandLine(15);
  Game().AddPoints(2000);
  Game().LevelComplete();
  ASSERT_TRUE(RunUntil(ResultsShown, 3));
  ASSERT_EQ(recording.kept.size(), 1u);
  // The whole text is compared, so a new key or another key order in the result fails here.
  EXPECT_EQ(recording.kept[0],
            "level-15.ssr {\"outcome\":\"completed\",\"points\":" + std::to_string(Game().Points()) +
                ",\"stars\":" + std::to_string(Game().star()) + "}");
  EXPECT_TRUE(Tappable("WatchReplayButton"));
}

TEST_F(ResultsPanelTest, TheDuelOffersItsReplayOnceItHasEnded) {
  StartGame();
  const Recording recording;
  Tap("DuelButton");
  EXPECT_FALSE(Shown("DuelWatchReplayButton")) << "not before the duel has ended";
  Tap("playbutton");
  EXPECT_FALSE(Shown("DuelWatchReplayButton"));
  Game().AddPoints(700);
  DropABallOnThePlayer();
  ASSERT_TRUE(RunUntil([] { return Shown("OnlineScore"); }, 3));
  Frames(1);
  ASSERT_EQ(recording.kept.size(), 1u);
  // A duel's result has no stars, unlike a level's.
  EXPECT_EQ(recording.kept[0],
            "duel.ssr {\"outcome\":\"duel\",\"points\":" + std::to_string(Game().Points()) + "}");
  EXPECT_TRUE(Tappable("DuelWatchReplayButton"));
}

}  // namespace
