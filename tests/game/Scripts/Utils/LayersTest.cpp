/*
 * Checks that layer pairs switched off through Layers reach the physics world, both by asking
 * Physics2D and by dropping a body on a floor. The fixture installs the physics and builds the
 * floor before each test, and removes the physics after the base teardown.
 */
#include <gtest/gtest.h>

#include "Scripts/Utils/Layers.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;

// The game's switch must reach the physics world: a body of the player's layer dropped on the floor.
class LayersTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Physics2D::Install();
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(kFloorLayer);
    // The floor is 2 high and centred at -4.8, so it spans -5.8 to -3.8. The dropped body is 1.3
    // high and centred at -3.0, so its lower edge starts at -3.65, just above the floor.
    floor->transform().SetPosition({0, -4.8f, 0});
    floor->AddComponent<engine::BoxCollider2D>(engine::Vec2{20, 2});
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Physics2D::Uninstall();
  }
  static GameObject* Drop() {
    GameObject* body = GameObject::Create("Body");
    body->SetLayer(kPlayerLayer);
    body->transform().SetPosition({0, -3.0f, 0});
    body->AddComponent<engine::Rigidbody2D>();
    body->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.6f, 1.3f});
    return body;
  }
  static float Y(const GameObject* o) { return o->transform().position().y; }
};

TEST_F(LayersTest, AnIgnoredPairPassesThroughAndRestoredItCollidesAgain) {
  Layers::IgnoreLayerCollision(kFloorLayer, kPlayerLayer);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(kPlayerLayer, kFloorLayer)) << "symmetric";
  EXPECT_TRUE(Layers::GetIgnoreLayerCollision(kPlayerLayer, kFloorLayer));
  GameObject* body = Drop();
  Seconds(1.0);
  // -6.0 lies below the floor's underside at -5.8, so the body has gone right through and is not
  // merely sunk in.
  EXPECT_LT(Y(body), -6.0f) << "fell through the floor";

  Layers::IgnoreLayerCollision(kPlayerLayer, kFloorLayer, false);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(kFloorLayer, kPlayerLayer));
  GameObject* second = Drop();
  Seconds(1.0);
  EXPECT_NEAR(Y(second), -3.8f + 0.65f, 0.05f) << "stands on the floor";
}

TEST_F(LayersTest, ResetMakesEveryPairCollideAgain) {
  // The pairs include a layer with itself and the two ends of the range, 0 and 31.
  Layers::IgnoreLayerCollision(8, 8);
  Layers::IgnoreLayerCollision(11, 12);
  Layers::IgnoreLayerCollision(0, 31);
  Layers::Reset();
  for (int a = 0; a < Layers::kCount; ++a) {
    for (int b = 0; b < Layers::kCount; ++b)
      ASSERT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(a, b)) << a << "/" << b;
  }
}

}  // namespace
