// How the level plays over a long run, through the real scenes and physics: every ball size bounces
// for ever to its own steady height inside the field, enemies keep to the ground inside the walls,
// and a time scale of 0 freezes everything.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Scripts/GamePlayScripts/EnemyBullet.h"
#include "scenes/LevelLayout.h"
#include "scenes/LevelTemplates.h"
#include "tests/scenes/LevelPlayFixture.h"

namespace {

using engine::GameObject;
using namespace level_scene;

struct BounceRecord {
  std::vector<float> apexes;  // the ball's lowest point above the ground at each top of flight
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int steps = 0;
  int fairDrift = 0;  // steps with a sideways speed of 2 to 4 units per second
  int wallTouches = 0;
};

struct Track {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  void Add(engine::Vec3 p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

class FeelTest : public levelplay::LevelPlayTest {
 protected:
  static Track Walk(GameObject& enemy, double seconds) {
    Track track;
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Steps(1);
      track.Add(enemy.transform().position());
    }
    return track;
  }

  // One ball of `size`, alone in level 1, for `steps` physics steps after its release.
  BounceRecord Bounce(BallSize size, int steps) {
    ClearBalls();
    Level().CreateBallModel(1, size);
    PlaySeconds(LevelManager::kReleaseDelay + 0.1);
    GameObject* ball = Balls().at(0);
    auto* body = ball->GetComponent<engine::Rigidbody2D>();
    const float r = FeelOf(size).radius;
    BounceRecord rec;
    float lastVy = body->velocity().y;
    float lastVx = body->velocity().x;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      const engine::Vec3 p = ball->transform().position();
      const engine::Vec2 v = body->velocity();
      rec.minX = std::min(rec.minX, p.x - r);
      rec.maxX = std::max(rec.maxX, p.x + r);
      rec.minY = std::min(rec.minY, p.y - r);
      rec.maxY = std::max(rec.maxY, p.y + r);
      if (lastVy > 0 && v.y <= 0) {
        rec.apexes.push_back(p.y - r - kGroundY);
      }
      ++rec.steps;
      rec.fairDrift += std::abs(v.x) >= 2 && std::abs(v.x) <= 4;
      if ((lastVx > 0) != (v.x > 0) && std::abs(std::abs(p.x) + r - kWallInnerX) < 0.2f) ++rec.wallTouches;
      lastVy = v.y;
      lastVx = v.x;
    }
    return rec;
  }
};

TEST_F(FeelTest, EveryBallSizeBouncesForEverToItsOwnHeightInsideTheField) {
  constexpr int kTenMinutes = 30000;
  SetUpLevel(1);
  Game().PlayGame();
  BenchPlayer();
  float lowerApex = 1e9f;
  for (BallSize size : {BallSize::Xl, BallSize::L, BallSize::M, BallSize::S}) {
    SCOPED_TRACE(ToString(size));
    const BounceRecord rec = Bounce(size, kTenMinutes);
    ASSERT_GT(rec.apexes.size(), 100u);
    // After the first bounces every flight tops out in the same narrow band.
    const auto [low, high] = std::minmax_element(rec.apexes.begin() + 3, rec.apexes.end());
    std::printf("%s: %zu bounces, apex %.3f..%.3f, x %.2f..%.2f, y %.2f..%.2f, fair drift %.3f, walls %d\n",
                std::string(ToString(size)).c_str(), rec.apexes.size(), static_cast<double>(*low),
                static_cast<double>(*high), static_cast<double>(rec.minX), static_cast<double>(rec.maxX),
                static_cast<double>(rec.minY), static_cast<double>(rec.maxY),
                static_cast<double>(rec.fairDrift) / rec.steps, rec.wallTouches);
    EXPECT_LT(*high - *low, 0.1f);
    // The last minute still bounces as high as the first.
    EXPECT_NEAR(rec.apexes.back(), rec.apexes[3], 0.1f);
    // Inside the walls, above the ground (within the contact skin), below the ceiling.
    EXPECT_GE(rec.minX, -kWallInnerX - 0.05f);
    EXPECT_LE(rec.maxX, kWallInnerX + 0.05f);
    EXPECT_GE(rec.minY, kGroundY - 0.05f);
    EXPECT_LT(rec.maxY, kCeilingBottom);
    // It crosses the field from wall to wall the whole time, at a lively but fair speed.
    EXPECT_GT(rec.wallTouches, 30);
    // (The kicks at a contact show for one step before the speed cap takes them back.)
    EXPECT_GT(rec.fairDrift, rec.steps * 95 / 100);
    // Larger balls bounce higher.
    EXPECT_LT(*high, lowerApex);
    lowerApex = *low;
  }
}

// The worst case for the ceiling: every ball is split at the top of its flight, down to the smallest.
TEST_F(FeelTest, BallsSplitAtTheTopOfEachFlightStayBelowTheCeiling) {
  SetUpLevel(1);
  Game().PlayGame();
  BenchPlayer();
  ClearBalls();
  Level().CreateBallModel(0, BallSize::Xl);
  PlaySeconds(LevelManager::kReleaseDelay + 0.1);
  float highest = -1e9f;
  auto step = [&] {
    Steps(1);
    for (GameObject* b : Balls()) {
      const float r = FeelOf(b->GetComponent<splitball>()->BallType).radius;
      highest = std::max(highest, b->transform().position().y + r);
    }
  };
  GameObject* ball = Balls().at(0);
  for (int generation = 0; generation < 4; ++generation) {
    auto* body = ball->GetComponent<engine::Rigidbody2D>();
    float lastVy = body->velocity().y;
    for (int i = 0; i < 1000 && !(lastVy > 0 && body->velocity().y <= 0); ++i) {
      lastVy = body->velocity().y;
      step();
    }
    GameObject* shot = GameObject::Create("Shot");
    shot->SetTag("Bullet");
    splitball& hit = *ball->GetComponent<splitball>();
    hit.OnCollisionEnter2D(engine::Collision2D{shot, nullptr, nullptr});
    if (!hit.releasedA()) break;
    ball = &hit.releasedA()->gameObject();
  }
  for (int i = 0; i < 200; ++i) step();
  EXPECT_EQ(Balls().size(), 3u);  // one L, one M and one S left; the last S hit is gone
  EXPECT_LT(highest, kCeilingBottom - 0.2f);
}

TEST_F(FeelTest, AnEnemyWalksOnTheGroundUntilAWallStopsIt) {
  SetUpLevel(6);  // one EnemyType1 at the left start point, walking right
  Game().PlayGame();
  BenchPlayer();
  ClearBalls();
  GameObject& enemy = *Enemies().at(0);
  const float halfWidth = 0.4f;
  // 0.25 units a second on average: the 16 units to the right wall take about a minute.
  Track right = Walk(enemy, 150);
  EXPECT_GT(right.maxX, kWallInnerX - halfWidth - 0.1f);
  EXPECT_LT(right.maxX, kWallInnerX - halfWidth + 0.05f);
  enemy.GetComponent<EnemyManager>()->isleft = false;
  Track left = Walk(enemy, 150);
  EXPECT_LT(left.minX, -kWallInnerX + halfWidth + 0.1f);
  EXPECT_GT(left.minX, -kWallInnerX + halfWidth - 0.05f);
  for (const Track& t : {right, left}) {
    EXPECT_NEAR(t.minY, kGroundY, 0.05f);
    EXPECT_NEAR(t.maxY, kGroundY, 0.05f);
  }
}

TEST_F(FeelTest, ASecondKindOfEnemyTurnsAtTheDropZoneOnce) {
  SetUpLevel(7);  // one EnemyType2 at the left start point, walking right towards the zone at x = -4
  Game().PlayGame();
  BenchPlayer();
  ClearBalls();
  GameObject& enemy = *Enemies().at(0);
  const Track track = Walk(enemy, 120);
  // Turned at the zone's near edge, then stopped by the left wall.
  EXPECT_LT(track.maxX, kDropZoneX[0]);
  EXPECT_GT(track.maxX, kDropZoneX[0] - 1.2f);
  EXPECT_LT(track.minX, -kWallInnerX + 0.6f);
  EXPECT_FALSE(enemy.GetComponent<EnemyManager>()->isleft);
  EXPECT_NEAR(track.minY, kGroundY, 0.05f);
  // The left zone fired: its rock lies on the floor beside it and its barricade stands.
  GameObject* zone = GameObject::Find("DropZone0");
  ASSERT_NE(zone, nullptr);
  auto* drop = zone->GetComponent<EnemyBullet>();
  ASSERT_TRUE(drop->droppedCopy()->gameObject().activeSelf());
  EXPECT_NEAR(drop->droppedCopy()->position().y, kGroundY + 0.36f, 0.05f);
  EXPECT_TRUE(drop->BlockPlayer->activeSelf());
  EXPECT_FALSE(
      GameObject::Find("DropZone1")->GetComponent<EnemyBullet>()->droppedCopy()->gameObject().activeSelf());
}

TEST_F(FeelTest, TimeScaleZeroFreezesEveryActor) {
  SetUpLevel(6);
  Game().PlayGame();
  BenchPlayer();
  PlaySeconds(3);
  std::vector<GameObject*> actors = Balls();
  for (GameObject* enemy : Enemies()) actors.push_back(enemy);
  ASSERT_GE(actors.size(), 3u);
  std::vector<engine::Vec3> before;
  for (GameObject* a : actors) before.push_back(a->transform().position());
  engine::Time::SetTimeScale(0);
  Frames(300);
  for (size_t i = 0; i < actors.size(); ++i) {
    EXPECT_EQ(actors[i]->transform().position().x, before[i].x) << actors[i]->name();
    EXPECT_EQ(actors[i]->transform().position().y, before[i].y) << actors[i]->name();
  }
  engine::Time::SetTimeScale(1);
  PlaySeconds(0.5);
  EXPECT_NE(actors[0]->transform().position().y, before[0].y);
}

}  // namespace
