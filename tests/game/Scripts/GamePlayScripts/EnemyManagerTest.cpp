#include <gtest/gtest.h>

#include <string>

#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameFixture.h"
#include "scenes/LevelTemplates.h"

namespace {

using engine::GameObject;

class EnemyManagerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    engine::Time::SetTimeScale(1);
  }
  // A copy of the level's template on the ground at x = 0, after its first frame.
  void Place(EnemyType type, bool isleft = true) {
    GameObject* original = level_scene::BuildEnemyTemplate(*FindEnemyKind(type), nullptr);
    enemy = GameObject::Instantiate(*original, {0, -3.8f, 0}, 0);
    walker = enemy->GetComponent<EnemyManager>();
    walker->isleft = isleft;
    sprite = enemy->GetComponent<engine::SpriteRenderer>();
    animator = enemy->GetComponent<engine::Animator>();
    Frames(1);
  }
  void Strike(const char* tag = "Ball") {
    GameObject* other = GameObject::Create("Striker");
    other->SetTag(tag);
    walker->OnCollisionEnter2D(engine::Collision2D{other, nullptr, nullptr});
  }
  float X() const { return enemy->transform().position().x; }

  GameObject* enemy = nullptr;
  EnemyManager* walker = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(EnemyManagerTest, EachKindTakesItsHitsAndOnlyTheFirstDropsItsShield) {
  struct Case {
    EnemyType type;
    int health;
  } const cases[] = {{EnemyType::EnemyType1, 3}, {EnemyType::EnemyType2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    ResetAll();
    StartGame();
    Place(c.type);
    EXPECT_EQ(walker->EnemyHealth(), c.health);
    Strike("Wall");
    Strike("Enemy");
    EXPECT_EQ(walker->EnemyHealth(), c.health);
    for (int hit = 1; hit <= c.health; ++hit) {
      Strike();
      const int left = c.health - hit;
      EXPECT_EQ(walker->EnemyHealth(), left);
      const bool shieldGone = c.type == EnemyType::EnemyType1 && left <= 2;
      EXPECT_EQ(walker->hasShield(), !shieldGone) << hit;
      EXPECT_EQ(animator->GetBool("dropshield"), shieldGone) << hit;
      EXPECT_EQ(walker->dead(), left == 0) << hit;
      EXPECT_EQ(animator->GetBool("die"), left == 0) << hit;
      EXPECT_EQ(sprite->color(), engine::Color::red());
    }
    EXPECT_TRUE(enemy->CompareTag("Untagged"));
    // A ball that bounces off it before it goes still counts.
    Strike();
    EXPECT_EQ(walker->EnemyHealth(), -1);
  }
}

TEST_F(EnemyManagerTest, TwoHitsApartEachEndTheirOwnFlash) {
  Place(EnemyType::EnemyType2);
  Strike();
  EXPECT_EQ(sprite->color(), engine::Color::red());
  Seconds(0.2);
  Strike();
  Seconds(0.25);  // 0.45 after the first hit
  EXPECT_EQ(sprite->color(), engine::Color::red());
  Seconds(0.1);  // the first flash is over, although the second is still running
  EXPECT_EQ(sprite->color(), engine::Color::white());
  sprite->SetColor(engine::Color{0, 0, 1, 1});
  Seconds(0.2);  // 0.55 after the second hit
  EXPECT_EQ(sprite->color(), engine::Color::white());
}

// Ticks at 1, 3, 5 ... seconds. A tick that falls within a second of the death cancels the removal,
// and the enemy's own three-second timer removes it instead.
TEST_F(EnemyManagerTest, ADeadEnemyGoesAfterASecondOrAfterThreeWhenATickCancelsIt) {
  struct Case {
    double killedAt;
    double goneAt;
  } const cases[] = {{1.5, 2.5}, {2.5, 5.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("killed at " + std::to_string(c.killedAt));
    ResetAll();
    StartGame();
    Place(EnemyType::EnemyType1);
    Seconds(c.killedAt);
    for (int i = 0; i < 3; ++i) Strike();
    ASSERT_TRUE(walker->dead());
    Seconds(c.goneAt - c.killedAt - 0.05);
    EXPECT_TRUE(enemy->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(enemy->activeSelf());
  }
}

TEST_F(EnemyManagerTest, ItWalksInSpurtsAndTurnsWhenToldWhileStanding) {
  Place(EnemyType::EnemyType1, true);
  const float start = X();
  Seconds(0.9);
  EXPECT_EQ(X(), start);
  EXPECT_FALSE(animator->GetBool("iswalk"));
  EXPECT_TRUE(animator->GetBool("isshield"));
  Seconds(0.2);
  EXPECT_TRUE(walker->walking());
  EXPECT_TRUE(animator->GetBool("iswalk"));
  Seconds(2);  // 3.1 s: standing again, one unit to the right
  EXPECT_FALSE(walker->walking());
  EXPECT_NEAR(X(), start + 1, 0.02f);
  walker->isleft = false;  // as a drop zone does
  Seconds(1.8);
  EXPECT_NEAR(X(), start + 1, 0.02f);
  Seconds(2.1);  // 7 s: the next spurt went left
  EXPECT_NEAR(X(), start, 0.02f);
  EXPECT_EQ(enemy->transform().position().y, -3.8f);
}

}  // namespace
