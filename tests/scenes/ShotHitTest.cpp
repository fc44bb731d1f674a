// The player's shot against the real balls and physics: one shot splits one ball, also when two balls
// overlap where it strikes.
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "scenes/LevelLayout.h"
#include "tests/scenes/LevelPlayFixture.h"

namespace {

using engine::GameObject;

class ShotHitTest : public levelplay::LevelPlayTest {};

TEST_F(ShotHitTest, OneShotSplitsOneOfTwoOverlappingBalls) {
  SetUpLevel(1);
  Game().PlayGame();
  BenchPlayer();
  ClearBalls();
  // Twins: the same spawn point, released together; balls pass through balls.
  Level().CreateBallModel(1, BallSize::L);
  Level().CreateBallModel(1, BallSize::L);
  PlaySeconds(LevelManager::kReleaseDelay + 0.3);
  ASSERT_EQ(Balls().size(), 2u);
  const engine::Vec3 twins = Balls()[0]->transform().position();
  ASSERT_EQ(twins.x, Balls()[1]->transform().position().x);

  GameObject* shot = PoolingPlayerController::Instance().projectile();
  ASSERT_NE(shot, nullptr);
  shot->transform().SetPosition({twins.x, level_scene::kGroundY, 0});
  shot->SetActive(true);
  PlaySeconds(0.5);
  EXPECT_FALSE(shot->activeSelf()) << "the shot struck";
  int large = 0, medium = 0;
  for (GameObject* ball : Balls()) {
    const BallSize size = ball->GetComponent<splitball>()->BallType;
    large += size == BallSize::L;
    medium += size == BallSize::M;
  }
  EXPECT_EQ(large, 1) << "one twin is untouched";
  EXPECT_EQ(medium, 2) << "the other split once";
}

}  // namespace
