// The spawner through the real level scene: which spawn points each wave uses, when waves come,
// the timed release of placed balls, what the balls of each kind of level carry, the enemies'
// places and directions, and the actors switched off at a level's end.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/LevelTemplates.h"
#include "tests/scenes/LevelPlayFixture.h"

namespace {

using engine::GameObject;

constexpr int kDuel = 0;

struct Wave {
  double time;              // seconds of play
  std::vector<int> points;  // spawn point of each ball, in creation order
};

class SpawnerTest : public levelplay::LevelPlayTest {
 protected:
  static void SetUp(int level) {
    if (level == kDuel) {
      SetUpDuel();
    } else {
      SetUpLevel(level);
    }
  }
  static int PointOf(const GameObject& ball) {
    const engine::Vec3 at = ball.transform().position();
    for (size_t i = 0; i < Level().Positions.size(); ++i) {
      const engine::Vec3 p = Level().Positions[i]->transform().position();
      if (at.x == p.x && at.y == p.y) return static_cast<int>(i);
    }
    return -1;
  }
  // Plays `seconds` and lists the waves as they come: the frozen first wave at time 0, then each
  // later one with its time of play.
  std::vector<Wave> Waves(double seconds) {
    std::vector<Wave> waves;
    auto collect = [&](double time) {
      Wave wave{time, {}};
      for (GameObject* ball : Balls()) {
        if (seen.insert(ball).second) wave.points.push_back(PointOf(*ball));
      }
      if (!wave.points.empty()) waves.push_back(wave);
    };
    collect(0);
    Game().PlayGame();
    const double start = engine::Time::time();
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Steps(1);
      collect(engine::Time::time() - start);
    }
    return waves;
  }
  std::set<const GameObject*> seen;
};

struct WaveCase {
  int level;
  double seconds;
  std::vector<std::vector<int>> points;
  double interval;  // 0: no wave after the first
};

TEST_F(SpawnerTest, WavesUseTheSpawnPointsInTurnAndComeAtTheLevelsInterval) {
  const WaveCase cases[] = {
      {1, 30, {{1}}, 0},                                        // normal: one wave only
      {11, 25, {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, 10},          // timed, three balls a wave
      {7, 35, {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}, 15},  // endless: a wave ending at 4 starts again
      {15, 45, {{1}, {2}, {3}, {4}, {1}}, 10},                  // one ball a wave
      {kDuel, 45, {{0}, {1}, {2}, {3}, {4}}, 10},  // the duel: its first ball at a point of its own
  };
  for (const WaveCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ResetAll();
    seen.clear();
    StartGame();
    SetUp(c.level);
    BenchPlayer();
    const std::vector<Wave> waves = Waves(c.seconds);
    ASSERT_EQ(waves.size(), c.points.size());
    for (size_t i = 0; i < waves.size(); ++i) {
      EXPECT_EQ(waves[i].points, c.points[i]) << "wave " << i;
      EXPECT_NEAR(waves[i].time, c.interval * static_cast<double>(i), kStep) << "wave " << i;
    }
  }
}

TEST_F(SpawnerTest, ThePlacedBallsOfEveryKindOfLevelAndTheirParentFlag) {
  struct Case {
    int level;
    std::vector<BallSize> sizes;
    bool isparent;
  } const cases[] = {
      {1, {BallSize::L}, true},       {8, {BallSize::M, BallSize::Xl, BallSize::M}, true},
      {4, {BallSize::Xl}, false},     {13, {BallSize::S, BallSize::S, BallSize::M, BallSize::S}, false},
      {kDuel, {BallSize::Xl}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ResetAll();
    StartGame();
    SetUp(c.level);
    const std::vector<GameObject*> balls = Balls();
    ASSERT_EQ(balls.size(), c.sizes.size());
    for (size_t i = 0; i < balls.size(); ++i) {
      const auto* ball = balls[i]->GetComponent<splitball>();
      EXPECT_EQ(ball->BallType, c.sizes[i]);
      EXPECT_EQ(ball->isparent, c.isparent);
      EXPECT_TRUE(balls[i]->CompareTag("Ball"));
    }
    EXPECT_EQ(Level().repeatsWaves(), !c.isparent);
  }
}

// A first-wave ball falls straight down where it was placed, just as the player's grace ends: none
// may hang over the player's starting spot, in any level or in the duel.
TEST_F(SpawnerTest, NoFirstWaveBallHangsOverThePlayersStart) {
  constexpr float kPlayerHalfWidth = 0.3f;
  constexpr float kClearance = 0.3f;
  for (int level = kDuel; level <= 30; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ResetAll();
    StartGame();
    SetUp(level);
    const float start = Level().Player->transform().position().x;
    ASSERT_FALSE(Balls().empty());
    for (GameObject* ball : Balls()) {
      const float radius = level_scene::FeelOf(ball->GetComponent<splitball>()->BallType).radius;
      EXPECT_GE(std::fabs(ball->transform().position().x - start), radius + kPlayerHalfWidth + kClearance)
          << "spawn point " << PointOf(*ball);
    }
  }
}

TEST_F(SpawnerTest, APlacedBallStaysFrozenUntilASecondAfterPlayStarts) {
  SetUpLevel(11);
  BenchPlayer();
  GameObject& first = *Balls().at(0);
  auto* body = first.GetComponent<engine::Rigidbody2D>();
  auto* sprite = first.GetComponent<engine::SpriteRenderer>();
  const engine::Vec3 placed = first.transform().position();
  Frames(200);  // the start screen, time standing still
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FLOAT_EQ(sprite->color().a, level_scene::kFrozenAlpha);
  Game().PlayGame();
  PlaySeconds(0.9);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(first.transform().position().y, placed.y);
  PlaySeconds(0.2);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FLOAT_EQ(sprite->color().a, 1);
  PlaySeconds(0.3);
  EXPECT_LT(first.transform().position().y, placed.y);

  // The second wave comes at 10 s of play and waits a second of its own.
  PlaySeconds(10 - 1.4 + 0.9);
  ASSERT_EQ(Balls().size(), 6u);
  auto* late = Balls()[3]->GetComponent<engine::Rigidbody2D>();
  EXPECT_TRUE(late->isKinematic());
  PlaySeconds(0.2);
  EXPECT_FALSE(late->isKinematic());
}

TEST_F(SpawnerTest, EnemiesStartAtTheirPointsFacingEachOther) {
  struct Case {
    int level;
    EnemyType type;
    int count;
  } const cases[] = {
      {1, EnemyType::NoEnemy, 0},     {7, EnemyType::EnemyType2, 1},  {8, EnemyType::EnemyType1, 2},
      {19, EnemyType::EnemyType2, 2}, {kDuel, EnemyType::NoEnemy, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ResetAll();
    StartGame();
    SetUp(c.level);
    const std::vector<GameObject*> enemies = Enemies();
    ASSERT_EQ(static_cast<int>(enemies.size()), c.count);
    EXPECT_EQ(Level().enemyCount(), c.count);
    for (size_t i = 0; i < enemies.size(); ++i) {
      const auto* enemy = enemies[i]->GetComponent<EnemyManager>();
      EXPECT_EQ(enemy->_EnemyType, c.type);
      EXPECT_EQ(enemy->isleft, i == 0);
      const engine::Vec3 start = Level().EnemyPositions[i]->transform().position();
      EXPECT_EQ(enemies[i]->transform().position().x, start.x);
      EXPECT_EQ(enemies[i]->CompareTag("Enemy2"), c.type == EnemyType::EnemyType2);
    }
  }
}

TEST_F(SpawnerTest, WavesGoOnIntoTheSwitchedOffHolderAfterTheLevelEnds) {
  SetUpLevel(11);
  Game().PlayGame();
  PlaySeconds(2);
  Game().GameOver();
  EXPECT_FALSE(Level().BallHandler->activeSelf());
  EXPECT_FALSE(Level().EnemyHandler->activeSelf());
  EXPECT_FALSE(Level().Player->activeSelf());
  EXPECT_FALSE(PoolingPlayerController::Instance().Controller->activeSelf());
  PlaySeconds(9);
  ASSERT_EQ(Balls().size(), 6u);
  EXPECT_FALSE(Balls()[5]->activeInHierarchy());
}

}  // namespace
