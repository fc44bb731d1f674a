/*
 * Checks what a ball does when something touches it: a bullet splits or removes it, walls and
 * floors push it, and fire colours its effect. The tests place a level and hand contacts straight
 * to the ball's handlers, so the moment and the kind of each contact are exact. Physics steps run
 * just where a resulting velocity is compared with a computed one. Balls and the coin belong to
 * the placed level, so a ball has to be fetched again after each hit that changes the set.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/splitball.h"
#include "Scripts/Utils/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/LevelTemplates.h"
#include "tests/scenes/LevelPlayFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The helpers stand in for the physics contacts. Since Touch calls the handler itself, the other
// object needs no collider, and just its tag and layer decide the outcome.
class SplitBallTest : public levelplay::LevelPlayTest {
 protected:
  // The level placed and playing, its balls still held where they were placed, the player away.
  static void Play(int level) {
    SetUpLevel(level);
    Game().PlayGame();
    // With the player away, nothing but the test's own contacts should act on the balls while the
    // steps run.
    BenchPlayer();
    PlaySeconds(0.5);
  }
  static GameObject* Thing(const char* tag, int layer = 0) {
    GameObject* thing = GameObject::Create(std::string(tag) + "Thing");
    thing->SetTag(tag);
    thing->SetLayer(layer);
    return thing;
  }
  static void Touch(GameObject& ball, GameObject& other) {
    ball.GetComponent<splitball>()->OnCollisionEnter2D(engine::Collision2D{&other, nullptr, nullptr});
  }
  static void Hit(GameObject& ball) { Touch(ball, *Thing("Bullet", 11)); }
  // The velocity a force of `force` gives the ball over one step from rest, gravity included.
  static Vec2 AfterOneStep(const engine::Rigidbody2D& body, Vec2 force) {
    // A force acts for one step only, so it adds force / mass * dt to the velocity, and gravity
    // adds its own g * dt downwards. The body must start at rest, or its earlier velocity would be
    // missing from the result.
    const auto dt = static_cast<float>(kStep);
    const float g = engine::Physics2D::gravity().y * body.gravityScale();
    return {force.x / body.mass() * dt, force.y / body.mass() * dt + g * dt};
  }
};

TEST_F(SplitBallTest, AnXlHitReleasesTwoLThrownApartAndLeavesTheHolder) {
  Play(9);  // two Xl
  GameObject& xl = *Balls().at(0);
  // Position and points are read before the hit, because the ball is switched off and leaves its
  // parent during it.
  const Vec3 at = xl.transform().position();
  const int points = Game().Points();
  GameObject* shot = Thing("Bullet", 11);
  Touch(xl, *shot);

  EXPECT_FALSE(xl.activeSelf());
  EXPECT_FALSE(shot->activeSelf());
  // Having left the holder, the spent ball is no longer among Balls(), which is why three are
  // expected below and not four.
  EXPECT_EQ(xl.transform().parent(), nullptr);
  EXPECT_EQ(Game().Points(), points + GameManager::kBallPoints[static_cast<int>(BallSize::Xl)]);
  SoundManager& sound = SoundManager::Instance();
  EXPECT_EQ(sound.effectsSource().clip(), sound.Ballhit);
  const engine::ParticleSystem& blast = *ParticleController::Instance().smallExplosion;
  EXPECT_TRUE(ParticleController::IsPlaying(blast));
  EXPECT_EQ(blast.transform().position().x, at.x);
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(8, 8));
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(8, 13));

  // The other Xl, then the two L, live where the Xl was, the first heading left.
  const std::vector<GameObject*> balls = Balls();
  ASSERT_EQ(balls.size(), 3u);
  const splitball& hit = *xl.GetComponent<splitball>();
  // The released balls come after the untouched Xl in the list, A at index 1 and B at index 2; the
  // loops below rely on this order for the direction.
  ASSERT_EQ(&hit.releasedA()->gameObject(), balls[1]);
  ASSERT_EQ(&hit.releasedB()->gameObject(), balls[2]);
  for (int i : {1, 2}) {
    const auto& child = *balls[static_cast<size_t>(i)]->GetComponent<splitball>();
    EXPECT_TRUE(balls[static_cast<size_t>(i)]->activeSelf());
    EXPECT_EQ(child.BallType, BallSize::L);
    EXPECT_EQ(child.isleft, i == 1);
    EXPECT_EQ(balls[static_cast<size_t>(i)]->transform().position().x, at.x);
    EXPECT_EQ(balls[static_cast<size_t>(i)]->transform().position().y, at.y);
  }
  // The hit ball carried its trail as its last child: still there, inactive with it.
  EXPECT_EQ(xl.transform().childCount(), 1);
  // Taken before the step, since xl and hit must not be used once the ball is destroyed.
  const engine::Ref<GameObject> spent(&xl);
  Steps(1);
  // The same sideways force with opposite signs drives the two apart, and both get the same push
  // upwards.
  const float apart = Game().ForceSpeed();
  for (int i : {1, 2}) {
    const auto& body = *balls[static_cast<size_t>(i)]->GetComponent<engine::Rigidbody2D>();
    const Vec2 expected = AfterOneStep(body, {i == 1 ? -apart : apart, splitball::kSplitUpForce});
    EXPECT_NEAR(body.velocity().x, expected.x, 1e-3f) << i;
    EXPECT_NEAR(body.velocity().y, expected.y, 1e-3f) << i;
  }
  EXPECT_FALSE(spent) << "nothing brings a spent ball back: it is gone at the end of its frame";
}

TEST_F(SplitBallTest, AnSHitReleasesNothingAndItsEmptyNormalLevelCompletes) {
  Play(1);
  // The level's own balls have to go first, so that the S is the last one and hitting it leaves
  // the level empty.
  ClearBalls();
  Level().CreateBallModel(1, BallSize::S);
  GameObject& s = *Balls().at(0);
  const int points = Game().Points();
  Hit(s);
  EXPECT_FALSE(s.activeSelf());
  EXPECT_EQ(s.transform().parent(), nullptr);
  // The one child left is its own trail: an S ball holds no smaller balls that it could release.
  EXPECT_EQ(s.transform().childCount(), 1);
  EXPECT_TRUE(Balls().empty());
  EXPECT_EQ(Game().Points(), points + GameManager::kBallPoints[static_cast<int>(BallSize::S)]);
  EXPECT_TRUE(ParticleController::IsPlaying(*ParticleController::Instance().smallExplosion));
  EXPECT_TRUE(Game().isgameended);
}

// Every fifth hit arms the coin for the next one, which drops it where that ball was, unless the
// coin still lies in the level; the count runs on regardless.
TEST_F(SplitBallTest, TheCoinDropsOnTheHitAfterEachFifthUnlessItStillLiesThere) {
  Play(9);
  engine::Transform& coin = *Level().coin;
  Vec3 dropped{};
  for (int hit = 1; hit <= 16; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    if (hit == 12) coin.gameObject().SetActive(false);  // picked up
    GameObject& ball = *Balls().at(0);
    // Each ball somewhere else (the balls inside a ball start where it was).
    ball.transform().SetPosition({-5 + 0.5f * static_cast<float>(hit), 1, 0});
    const Vec3 at = ball.transform().position();
    Hit(ball);
    const bool drops = hit == 6 || hit == 16;
    const bool lying = (hit >= 6 && hit < 12) || hit >= 16;
    EXPECT_EQ(coin.gameObject().activeSelf(), lying);
    if (drops) dropped = at;
    if (lying) {
      EXPECT_EQ(coin.position().x, dropped.x);
      EXPECT_EQ(coin.position().y, dropped.y);
    }
  }
}

// A wall reverses isleft and pushes 1.5 in the new direction, and a floor pushes 1 along the
// current direction and 2 up. For a wall on layer 10 touched while heading left, the turn comes
// first, so both pushes point right and add up to 2.5.
TEST_F(SplitBallTest, WallsTurnThePushAroundAndTheFloorKicksItUp) {
  struct Case {
    const char* tag;
    int layer;
    bool isleft;
    bool isleftAfter;
    Vec2 force;  // in units of ForceSpeed (x) and GroundForce (y)
    bool logsWallhit;
  } const cases[] = {
      {"Wall", 0, true, false, {1.5f, 0}, true},
      {"Wall", 0, false, true, {-1.5f, 0}, false},
      {"Untagged", 10, false, false, {1, 2}, false},
      {"Untagged", 10, true, true, {-1, 2}, false},
      {"Untagged", 15, true, true, {-1, 2}, false},
      {"Wall", 10, true, false, {1.5f + 1, 2}, true},  // both, the kick taking the turned direction
      {"Wall", 15, false, true, {-1.5f - 1, 2}, false},
      {"Enemy", 12, true, true, {0, 0}, false},
      {"Untagged", 0, false, false, {0, 0}, false},
  };
  Play(9);
  GameObject& ball = *Balls().at(0);
  auto& body = *ball.GetComponent<engine::Rigidbody2D>();
  // The placed balls are held, and a kinematic body does not respond to forces, so the velocities
  // compared below would never come about.
  body.SetKinematic(false);
  auto& state = *ball.GetComponent<splitball>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layer) +
                 (c.isleft ? ", left" : ", right"));
    // A capture per case keeps the "wallhit" line of one case from counting for the next; that
    // line is expected just when a ball heading left meets a wall.
    engine::Log::Capture log;
    // AfterOneStep computes from rest, so the velocity left by the previous case has to be
    // cleared.
    body.SetVelocity({0, 0});
    state.isleft = c.isleft;
    Touch(ball, *Thing(c.tag, c.layer));
    EXPECT_EQ(state.isleft, c.isleftAfter);
    EXPECT_EQ(LogHas(log, "wallhit", engine::LogLevel::Debug), c.logsWallhit);
    Steps(1);
    const Vec2 expected =
        AfterOneStep(body, {c.force.x * Game().ForceSpeed(), c.force.y * Game().GroundForce()});
    EXPECT_NEAR(body.velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(body.velocity().y, expected.y, 1e-3f);
  }
}

// A ball's effect is its last child. Xl and M hold two smaller balls at 0 and 1, which puts the
// effect at index 2, while an S holds none and has it at index 0.
TEST_F(SplitBallTest, AFireOverlapTurnsTheBallsOwnEffectRed) {
  struct Case {
    BallSize size;
    int child;
  } const cases[] = {{BallSize::Xl, 2}, {BallSize::M, 2}, {BallSize::S, 0}};
  Play(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.size)));
    ClearBalls();
    Level().CreateBallModel(1, c.size);
    GameObject& ball = *Balls().at(0);
    auto& state = *ball.GetComponent<splitball>();
    state.OnTriggerEnter2D(engine::Collision2D{Thing("Fire"), nullptr, nullptr});
    engine::Transform* effect = ball.transform().GetChild(c.child);
    EXPECT_EQ(state.particleChild(), effect);
    EXPECT_EQ(effect->gameObject().GetComponent<engine::ParticleSystem>()->startColor(),
              engine::Color::red());
    // Not the effects of the balls inside it.
    if (c.size != BallSize::S) {
      const engine::Transform& inner = *ball.transform().GetChild(0);
      // The inner ball keeps its effect last as well, so the index follows from its child count
      // whatever its size. This would catch a search that colours the effects of nested balls too.
      const auto* innerEffect =
          inner.GetChild(inner.childCount() - 1)->gameObject().GetComponent<engine::ParticleSystem>();
      EXPECT_NE(innerEffect->startColor(), engine::Color::red());
    }
    // Anything else overlapping changes nothing.
    state.OnTriggerEnter2D(engine::Collision2D{Thing("Wall"), nullptr, nullptr});
    EXPECT_EQ(state.particleChild(), effect);
  }
}

}  // namespace
