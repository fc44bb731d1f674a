// The layer pairs a level keeps for its whole length are all in force from its first frame, before
// any ball, shot or enemy has started, and come from that level alone, whatever was left before it.
#include <utility>

#include "Scripts/Utils/Layers.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "tests/scenes/LevelPlayFixture.h"

namespace {

using levelplay::LevelPlayTest;

constexpr int kDuel = 0;

// Whether a and b pass through each other in a level whose floor does (or does not) hold rocks.
bool ExpectedApart(int a, int b, bool floorHoldsRocks) {
  if (a > b) std::swap(a, b);
  if (a == kCoinLayer || b == kCoinLayer) {
    const int other = a == kCoinLayer ? b : a;
    return other != kFloorLayer && other != kPlayerLayer;
  }
  if (a == kShieldLayer || b == kShieldLayer) return (a == kShieldLayer ? b : a) != kBallLayer;
  const std::pair<int, int> pair{a, b};
  if (pair == std::pair<int, int>{kBallLayer, kBallLayer} ||
      pair == std::pair<int, int>{kBallLayer, kRockLayer} ||
      pair == std::pair<int, int>{kShotLayer, kEnemyLayer} ||
      pair == std::pair<int, int>{kShotLayer, kRockLayer} ||
      pair == std::pair<int, int>{kEnemyLayer, kEnemyLayer})
    return true;
  if (pair == std::pair<int, int>{kFloorLayer, kRockLayer}) return !floorHoldsRocks;
  return false;
}

class LevelCollisionsTest : public LevelPlayTest {};

TEST_F(LevelCollisionsTest, EveryPairOfALevelHoldsFromItsFirstFrameWhateverCameBefore) {
  struct Case {
    int level;
    bool floorHoldsRocks;
    bool scrambledBefore;
  } const cases[] = {
      {6, false, false}, {6, false, true},     // the first kind drops no rocks: they fall through
      {7, true, false},  {7, true, true},      // the second kind's rocks land and bar the way
      {1, true, true},   {kDuel, true, true},  // no enemies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) +
                 (c.scrambledBefore ? " after every pair was flipped" : ""));
    ResetAll();
    engine::Physics2D::Install();
    StartGame();
    if (c.scrambledBefore) {
      // As a run of levels might leave it: every pair apart, the last enemy's rock pair the wrong way.
      for (int a = 0; a < Layers::kCount; ++a) {
        for (int b = a; b < Layers::kCount; ++b) Layers::IgnoreLayerCollision(a, b);
      }
      Layers::IgnoreLayerCollision(kFloorLayer, kRockLayer, c.floorHoldsRocks);
    }
    c.level == kDuel ? SetUpDuel() : SetUpLevel(c.level);
    ASSERT_TRUE(LevelManager::IsInitialized());
    for (int a = 0; a < Layers::kCount; ++a) {
      for (int b = a; b < Layers::kCount; ++b) {
        // The player's grace keeps balls off it for its first moments; its own test covers that.
        if (std::pair<int, int>{a, b} == std::pair<int, int>{kBallLayer, kPlayerLayer}) continue;
        ASSERT_EQ(Layers::GetIgnoreLayerCollision(a, b), ExpectedApart(a, b, c.floorHoldsRocks))
            << a << "/" << b;
      }
    }
  }
}

}  // namespace
