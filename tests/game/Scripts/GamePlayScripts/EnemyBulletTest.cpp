/*
 * Checks a trigger zone that reacts to enemies walking into it: the first enemy of the second kind
 * is turned round, a rock falls at the zone and a barricade appears. The fixture builds the zone
 * from a template and a hidden block, then runs one frame so that the zone has its rock copy
 * ready. Entries are made by calling the trigger handler directly, and the results are read from
 * that copy, the block and the enemy.
 */
#include <gtest/gtest.h>

#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/GamePlayScripts/EnemyBullet.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class EnemyBulletTest : public gametest::GameTest {
 protected:
  // A zone under its holder with a rock template (scaled, turned) and a hidden barricade.
  void SetUp() override {
    // The game has to be started first, because firing the zone also plays the dust effect through
    // the shared particle controller.
    GameTest::SetUp();
    StartGame();
    engine::Time::SetTimeScale(1);
    holder = GameObject::Create("Zones");
    rock = GameObject::Create("Rock");
    rock->transform().SetLocalScale({1.5f, 1.5f, 1});
    rock->SetActive(false);
    block = GameObject::Create("Block", &holder->transform());
    block->SetActive(false);
    GameObject* zoneObject = GameObject::Create("Zone", &holder->transform());
    zoneObject->transform().SetPosition({4, -1, 0});
    zone = &zoneObject->AddComponent<EnemyBullet>();
    zone->bullet = &rock->transform();
    zone->BlockPlayer = block;
    // The template and the barricade must be assigned before this frame, in which the zone starts
    // and prepares the copy that droppedCopy returns.
    Frames(1);
  }
  // Without the walker component the object is just a tag, which is enough to test that the zone
  // fires on the tag alone.
  static GameObject* Walker(const char* tag, bool isleft, bool withWalker = true) {
    GameObject* enemy = GameObject::Create("Walker");
    enemy->SetTag(tag);
    if (withWalker) enemy->AddComponent<EnemyManager>().isleft = isleft;
    return enemy;
  }
  void Enter(GameObject& enemy) { zone->OnTriggerEnter2D(engine::Collision2D{&enemy, nullptr, nullptr}); }
  static bool IsLeft(const GameObject& enemy) { return enemy.GetComponent<EnemyManager>()->isleft; }

  GameObject* holder = nullptr;
  GameObject* rock = nullptr;
  GameObject* block = nullptr;
  EnemyBullet* zone = nullptr;
};

TEST_F(EnemyBulletTest, TheFirstSecondKindEnemyTurnsAndDropsTheRockTheNextWalksOn) {
  engine::Transform* copy = zone->droppedCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(&copy->gameObject(), rock);
  EXPECT_EQ(copy->parent(), &holder->transform());
  EXPECT_FALSE(copy->gameObject().activeSelf());

  GameObject* knight = Walker("Enemy", true);
  Enter(*knight);
  EXPECT_TRUE(IsLeft(*knight));
  EXPECT_FALSE(copy->gameObject().activeSelf());
  EXPECT_FALSE(block->activeSelf());

  GameObject* first = Walker("Enemy2", true);
  // The copy is spoiled on purpose: firing must bring back rotation 0 and the template's scale of
  // 1.5, not leave the 30 and 3 set here.
  copy->SetRotation(30);
  copy->SetLocalScale({3, 3, 1});
  Enter(*first);
  EXPECT_FALSE(IsLeft(*first));
  EXPECT_TRUE(copy->gameObject().activeSelf());
  EXPECT_EQ(copy->position().x, 4);
  EXPECT_EQ(copy->position().y, -1);
  EXPECT_EQ(copy->rotation(), 0);
  EXPECT_EQ(copy->localScale().x, 1.5f);
  EXPECT_EQ(copy->parent(), &holder->transform());
  EXPECT_TRUE(block->activeSelf());
  const engine::ParticleSystem& dust = *ParticleController::Instance().GroundRockHit;
  EXPECT_TRUE(ParticleController::IsPlaying(dust));
  EXPECT_EQ(dust.transform().position().x, 4);

  // Fired once: the next one walks on and the rock stays where it fell.
  GameObject* second = Walker("Enemy2", false);
  // Set to where a fallen rock might lie. A second firing would put it back at the zone's height
  // of -1, so an unchanged -3.4 shows that none happened.
  copy->SetPosition({4, -3.4f, 0});
  Enter(*second);
  EXPECT_FALSE(IsLeft(*second));
  EXPECT_EQ(copy->position().y, -3.4f);
}

TEST_F(EnemyBulletTest, ASecondKindEnemyWithoutAWalkerStillFiresTheZone) {
  Enter(*Walker("Enemy2", true, false));
  EXPECT_TRUE(zone->droppedCopy()->gameObject().activeSelf());
  EXPECT_TRUE(block->activeSelf());
}

}  // namespace
