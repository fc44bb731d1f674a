#include <gtest/gtest.h>

#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/GamePlayScripts/bullet.h"
#include "scenes/LevelLayout.h"
#include "tests/scenes/LevelPlayFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using State = bullet::BulletState;

class BulletTest : public levelplay::LevelPlayTest {
 protected:
  // A shot as the player's template lays it out: the middle piece at the root with the body, the
  // side pieces as children 1 and 2 (child 0 is the drawn harpoon).
  void SetUp() override {
    LevelPlayTest::SetUp();
    engine::Time::SetTimeScale(1);
    // Nothing of it wakes before its first flight.
    GameObject::LifecycleHold hold;
    shot = Piece("Shot", State::mid, nullptr);
    shot->transform().SetLocalScale({0.2f, 0.2f, 1});
    body = &shot->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    GameObject::Create("Harpoon", &shot->transform());
    left = Piece("Left", State::left, shot);
    right = Piece("Right", State::right, shot);
    shot->SetActive(false);
  }
  static GameObject* Piece(const char* name, State state, GameObject* parent) {
    GameObject* piece = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    piece->SetTag("Bullet");
    piece->AddComponent<bullet>().state = state;
    return piece;
  }
  static void Overlap(GameObject& piece, const char* tag, bool begins) {
    GameObject* other = GameObject::Create("Other");
    other->SetTag(tag);
    const engine::Collision2D c{other, nullptr, nullptr};
    auto* b = piece.GetComponent<bullet>();
    begins ? b->OnTriggerEnter2D(c) : b->OnTriggerExit2D(c);
  }

  GameObject* shot = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  engine::Rigidbody2D* body = nullptr;
};

TEST_F(BulletTest, TheMiddlePieceGrowsWhileItFliesAndTheSidePiecesDoNot) {
  shot->SetActive(true);
  PlaySeconds(2);
  EXPECT_NEAR(shot->transform().localScale().y, 0.2f + 3, 1e-3f);
  EXPECT_FLOAT_EQ(shot->transform().localScale().x, 0.2f);
  EXPECT_EQ(left->transform().localScale().y, 1);
  EXPECT_EQ(right->transform().localScale().y, 1);
}

TEST_F(BulletTest, AWallOverlapPushesThePieceUpOnceAndLeavingItEndsTheFlight) {
  struct Case {
    float rotation;
    bool sidePiece;
    engine::Vec2 direction;
  } const cases[] = {{0, false, {0, 1}}, {90, false, {-1, 0}}, {0, true, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sidePiece ? "side piece" : "middle piece at " + std::to_string(c.rotation));
    shot->transform().SetRotation(c.rotation);
    shot->SetActive(true);
    left->SetActive(true);
    body->SetVelocity({0, 0});
    Steps(1);
    GameObject& piece = c.sidePiece ? *left : *shot;
    Overlap(piece, "Untagged", true);
    Overlap(piece, "Wall", true);
    Steps(2);
    const float dv = bullet::kWallPush / body->mass() * static_cast<float>(kStep);
    EXPECT_NEAR(body->velocity().x, c.direction.x * dv, 1e-4f);
    EXPECT_NEAR(body->velocity().y, c.direction.y * dv, 1e-4f);
    Overlap(piece, "Untagged", false);
    EXPECT_TRUE(piece.activeSelf());
    Overlap(piece, "Wall", false);
    EXPECT_FALSE(piece.activeSelf());
    shot->SetActive(false);
  }
}

// The player's real shot in the real level: up from the muzzle, through the ceiling, and off.
TEST_F(BulletTest, TheShotReachesTheCeilingWellWithinASecondAndEndsThere) {
  SetUpLevel(1);
  Game().PlayGame();
  PlaySeconds(0.1);
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  GameObject& copy = *player.projectile();
  ASSERT_FALSE(copy.activeSelf());
  copy.transform().SetPosition(player.guns[0]->position());
  copy.SetActive(true);
  float top = -1e9f;
  double flight = 0;
  while (copy.activeSelf() && flight < 2) {
    Steps(1);
    flight += kStep;
    top = std::max(top, copy.transform().position().y);
  }
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_LT(flight, 0.7);
  // The head, far up its lengthened rope, left the ceiling's top while the root was still below it.
  EXPECT_GT(top, 0);
  EXPECT_LT(top, level_scene::kCeilingBottom);
}

}  // namespace
