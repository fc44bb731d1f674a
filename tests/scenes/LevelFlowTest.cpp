// One level from the menu to its result, through the real scenes, physics and buttons: clearing a
// normal level with the real shot saves it, a timed level ends at zero by its goal, the first
// death offers the revive, a revive taken plays on, one let run out (or a second death) fails.
#include <cmath>
#include <string>

#include "Scripts/Common/GameDataJson.h"
#include "Scripts/Controllers/DataController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Key;
using scenetest::SceneTest;

class LevelFlowTest : public SceneTest {
 protected:
  static PoolingPlayerController& Player() { return PoolingPlayerController::Instance(); }
  static LevelManager& Level() { return LevelManager::Instance(); }

  // As a person gets there: Play, the town, the level's button, then the start screen's Play.
  static void PlayLevelFromTheMenu(int level) {
    Tap("MainMenuPlayButton");
    Tap("TownWorldButton");
    Tap("LevelButton" + std::to_string(level));
    TurnComicPages();
    ASSERT_TRUE(Shown("StartScreen"));
    Tap("PlayButton");
  }

  // Stands the player where its shot meets the ball (led by the ball's speed) and fires with Space.
  // Balls cannot hurt it meanwhile: these cases are about the shot, not about dodging.
  static void ShootAt(GameObject& ball) {
    Player()._revivingpause = true;
    const engine::Vec3 at = ball.transform().position();
    const auto* body = ball.GetComponent<engine::Rigidbody2D>();
    const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
    const float muzzleOffset = Player().guns[0]->position().x - Player().transform().position().x;
    const float climb = std::max(0.0f, at.y - Player().guns[0]->position().y) / 16.0f;
    const float x = std::clamp(at.x + v.x * climb - muzzleOffset, -8.4f, 8.4f);
    engine::Vec3 p = Player().transform().position();
    Player().transform().SetPosition({x, p.y, p.z});
    Press(Key::Space);
    RunUntil([] { return !Player().projectile()->activeSelf(); }, 2);
  }
  // Shoots until the holder is empty; returns whether it emptied in time.
  static bool ClearTheLevel() {
    return RunUntil(
        [] {
          if (Game().isgameended) return true;
          if (GameObject* ball = LowestBall()) ShootAt(*ball);
          return LiveBalls() == 0;
        },
        120);
  }
  static PlayerData Saved(int level) {
    const std::optional<GameData> data =
        GameDataFromJson(engine::PlayerPrefs::GetString(DataController::LevelPlayerPref));
    EXPECT_TRUE(data.has_value());
    return data ? *data->_data.at(static_cast<size_t>(level - 1)) : PlayerData("", level);
  }
};

TEST_F(LevelFlowTest, ClearingLevelOneWithTheShotCompletesAndSavesIt) {
  StartGame();
  PlayLevelFromTheMenu(1);
  ASSERT_TRUE(ClearTheLevel());
  ASSERT_TRUE(RunUntil(ResultsShown, 30));
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
  const int points = Game().Points();
  // An L ball is one L, two M and four S hits; each shot costs a point.
  EXPECT_LE(points, 125 + 2 * 175 + 4 * 225);
  EXPECT_GT(points, 1300 - 80);
  const int stars = (points >= 1100) + (points >= 1200) + (points >= 1300);
  EXPECT_EQ(Game().star(), stars);
  EXPECT_EQ(Hud().FinalScoreText->text(), std::to_string(points));
  const PlayerData saved = Saved(1);
  EXPECT_TRUE(saved.Unlocked());
  EXPECT_EQ(saved.Stars(), stars);
  EXPECT_EQ(saved.Score(), points);
  EXPECT_FALSE(Saved(2).Unlocked());

  // Back on the level screen the next level is open.
  Tap("BackToMenuButton");
  EXPECT_TRUE(Shown("World1Levels"));
  EXPECT_FALSE(Shown("InGameDialogModel"));
  EXPECT_TRUE(Named("LevelButton2")->GetComponent<engine::Button>()->interactable());
  EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
}

TEST_F(LevelFlowTest, ALockedLevelsButtonDoesNothing) {
  StartGame();
  Tap("MainMenuPlayButton");
  Tap("TownWorldButton");
  Tap("LevelButton2");
  EXPECT_TRUE(Shown("World1Levels"));
  EXPECT_FALSE(Shown("StartScreen"));
  EXPECT_FALSE(engine::SceneManager::IsLoadPending(1));
}

TEST_F(LevelFlowTest, ATimedLevelEndsAtZeroByItsGoal) {
  struct Case {
    int level;  // 4: 45 s, no goal; 5: 60 s, goal 900
    int seconds;
    const char* result;
    bool saved;
  };
  const Case cases[] = {{4, 45, "Level Complete", true}, {5, 60, "Level Failed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Restart();
    StartGame();
    StartLevelFromCommandLine(c.level);
    Frames(1);
    EXPECT_TRUE(Shown("TimerFrame"));
    Tap("PlayButton");
    // The clock alone decides here: the player stands aside.
    Level().Player->SetActive(false);
    Seconds(c.seconds - 1.5);
    EXPECT_FALSE(Game().isgameended);
    ASSERT_TRUE(RunUntil(ResultsShown, 5));
    EXPECT_EQ(Game().LocalTimer(), 0);
    EXPECT_EQ(Hud().TimerText->text(), "0");
    EXPECT_EQ(Hud().FinalResultMsg->text(), c.result);
    EXPECT_EQ(Saved(c.level).Unlocked(), c.saved);
  }
}

TEST_F(LevelFlowTest, PauseStopsTheLevelAndLeavingFromThePauseScreenGoesBackToTheLevels) {
  StartGame();
  PlayLevelFromTheMenu(1);
  Seconds(1);
  Tap("PauseButton");
  EXPECT_TRUE(Game().Paused());
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const engine::Vec3 ball = LowestBall()->transform().position();
  Seconds(2);
  EXPECT_EQ(LowestBall()->transform().position().y, ball.y) << "nothing moves while paused";
  Tap("PlayButton");
  EXPECT_FALSE(Game().Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Tap("PauseButton");
  Tap("LeaveLevelButton");
  Tap("LeaveConfirmButton");
  EXPECT_TRUE(Shown("World1Levels"));
  EXPECT_FALSE(Shown("InGameDialogModel"));
  EXPECT_FALSE(LevelManager::IsInitialized());
}

TEST_F(LevelFlowTest, RetrySetsTheSameLevelUpAgain) {
  StartGame();
  PlayLevelFromTheMenu(1);
  DropABallOnThePlayer();
  Tap("ReviveCancelButton");
  ASSERT_TRUE(RunUntil(ResultsShown, 10));
  Tap("RetryButton");
  Frames(1);
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_FALSE(Shown("EndGamePanel"));
  EXPECT_EQ(Hud().Leveltxt->text(), "Level 1");
  EXPECT_EQ(Hud().FinalResultMsg->text(), "");
  EXPECT_TRUE(Shown("PauseButton")) << "the play controls come back with the next level";
  EXPECT_FALSE(Game().isrevive);
  EXPECT_EQ(LiveBalls(), 1);
  Tap("PlayButton");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelFlowTest, AFirstDeathLeftToTheDialogFailsTheLevelAndSavesNothing) {
  StartGame();
  PlayLevelFromTheMenu(1);
  const std::string before = engine::PlayerPrefs::GetString(DataController::LevelPlayerPref);
  DropABallOnThePlayer();
  Frames(1);
  ASSERT_TRUE(Shown("ReviveObject"));
  Seconds(2.5);
  EXPECT_FALSE(Game().isgameended) << "the fatal hit's own end waits for the dialog";
  EXPECT_FALSE(Shown("EndGamePanel"));
  ASSERT_TRUE(RunUntil(ResultsShown, 5));
  EXPECT_FALSE(Shown("ReviveObject"));
  EXPECT_TRUE(Game().isrevive);
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
  EXPECT_EQ(engine::PlayerPrefs::GetString(DataController::LevelPlayerPref), before);
}

TEST_F(LevelFlowTest, ARevivePlaysOnAndTheSecondDeathFailsWithoutAnOffer) {
  StartGame();
  PlayLevelFromTheMenu(1);
  DropABallOnThePlayer();
  Frames(1);
  Tap("ReviveButton");
  EXPECT_FALSE(Shown("ReviveObject"));
  EXPECT_TRUE(Game().isrevive);
  EXPECT_TRUE(Level().Player->activeSelf());
  EXPECT_TRUE(Player().enabled());
  Seconds(3);
  EXPECT_FALSE(Game().isgameended) << "the fatal hit's delayed end was called off";
  EXPECT_TRUE(Level().Player->activeSelf());

  DropABallOnThePlayer();
  Frames(1);
  EXPECT_FALSE(Shown("ReviveObject"));
  ASSERT_TRUE(RunUntil(ResultsShown, 5));
  EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Failed");
}

}  // namespace
