// The duel from the main menu to its end, through the real scenes: the first death ends it (no
// revive), its points go to the local leaderboard, and nothing is saved.
#include <string>

#include "GPGSIds.h"
#include "Scripts/Controllers/DataController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::GameObject;
using scenetest::SceneTest;

class DuelFlowTest : public SceneTest {
 protected:
  static PoolingPlayerController& Player() { return PoolingPlayerController::Instance(); }
  // Copies the scores in the order TopScores returns them. Comparing the whole vector checks the
  // number of entries as well as their values.
  static std::vector<std::int64_t> Leaderboard() {
    std::vector<std::int64_t> scores;
    for (const ScoreEntry& e :
         LocalGameService::Get().TopScores(GPGSIds::leaderboard_leaderboard_highscore)) {
      scores.push_back(e.score);
    }
    return scores;
  }
};

TEST_F(DuelFlowTest, TheFirstDeathEndsTheDuelAndPostsItsPoints) {
  StartGame();
  Tap("DuelButton");
  ASSERT_TRUE(Shown("OnlineScreen"));
  EXPECT_TRUE(Shown("playbutton"));
  EXPECT_FALSE(Shown("OnlineScore"));
  Tap("playbutton");
  EXPECT_FALSE(Shown("OnlineScreen"));
  EXPECT_TRUE(Game().online);
  // Points are given before the death so that the posted score can't be mistaken for an empty one.
  Game().AddPoints(3400);
  // Snapshot of the saved level string, compared again after the duel has ended to show that the
  // ending wrote nothing to it.
  const std::string before = engine::PlayerPrefs::GetString(DataController::LevelPlayerPref);

  DropABallOnThePlayer();
  Frames(1);
  EXPECT_FALSE(Shown("ReviveObject")) << "no revive in a duel";

  ASSERT_TRUE(RunUntil([] { return Shown("OnlineScore"); }, 3));
  EXPECT_EQ(Hud().OnlineScore->text(), "Score: " + std::to_string(Game().Points()));
  EXPECT_FALSE(Shown("playbutton"));
  EXPECT_FALSE(Shown("EndGamePanel"));
  // The list must hold exactly this one score, so a second post would fail too. The expected value
  // is read from the game because play may add to the 3400, which the next check takes as a lower
  // bound.
  EXPECT_EQ(Leaderboard(), (std::vector<std::int64_t>{Game().Points()}));
  EXPECT_GE(Game().Points(), 3400);
  EXPECT_FALSE(Game().isgameended);
  EXPECT_EQ(engine::PlayerPrefs::GetString(DataController::LevelPlayerPref), before);

  Tap("LeaveDuelButton");
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("InGameDialogModel"));
  Frames(1);
  // The menu being visible is not enough: a duel scene still loaded beside build index 0 would
  // make this list longer and fail.
  EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
}

TEST_F(DuelFlowTest, TheCommandLineOpensTheDuelScreen) {
  StartGame();
  StartDuelFromCommandLine();
  Frames(1);
  EXPECT_TRUE(Shown("OnlineScreen"));
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_EQ(LiveBalls(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "frozen until its play button";
  Tap("playbutton");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
