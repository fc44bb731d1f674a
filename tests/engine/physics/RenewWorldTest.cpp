// A run set up after another starts on a world as fresh as a new process's: Box2D hands out its
// proxy ids again in the order they were freed, and that order decides which contacts are solved
// first. The renewal keeps what the game set (gravity, the layer matrix) and leaves a world with
// bodies in it alone.
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

class RenewWorld : public PhysicsTest {
 protected:
  // A pile of balls dropped onto a floor, touching each other; their places after a few seconds.
  static std::vector<Vec3> Pile();
};

std::vector<Vec3> RenewWorld::Pile() {
  std::vector<GameObject*> made{Floor(0, 6)};
  for (int i = 0; i < 12; ++i) {
    made.push_back(Ball({static_cast<float>(i % 4) * 0.9f - 1.3f, 1 + static_cast<float>(i / 4)}, 0.5f));
  }
  Steps(150);
  std::vector<Vec3> places;
  for (GameObject* o : made) places.push_back(o->transform().position());
  for (GameObject* o : made) GameObject::Destroy(o);
  Steps(1);
  return places;
}

TEST_F(RenewWorld, APileAfterAnotherLandsAsInAFreshWorld) {
  const std::vector<Vec3> fresh = Pile();
  // Bodies made and freed in another order leave the ids handed out differently.
  std::vector<GameObject*> history;
  for (int i = 0; i < 20; ++i) history.push_back(Ball({static_cast<float>(i) * 2, 10}, 0.3f));
  Steps(2);
  for (int i = 19; i >= 0; i -= 2) GameObject::Destroy(history[static_cast<std::size_t>(i)]);
  Steps(2);
  for (int i = 0; i < 20; i += 2) GameObject::Destroy(history[static_cast<std::size_t>(i)]);
  Steps(2);
  ASSERT_EQ(engine::Physics2D::BodyCount(), 0u);
  engine::Physics2D::RenewIfEmpty();
  const std::vector<Vec3> after = Pile();
  ASSERT_EQ(after.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(after[i].x, fresh[i].x) << i;
    EXPECT_EQ(after[i].y, fresh[i].y) << i;
  }
}

TEST_F(RenewWorld, KeepsGravityAndLayersAndLeavesAWorldWithBodiesAlone) {
  engine::Physics2D::SetGravity({0, -3});
  engine::Physics2D::IgnoreLayerCollision(kBallLayer, kFloorLayer);
  engine::Physics2D::RenewIfEmpty();
  EXPECT_EQ(engine::Physics2D::gravity().y, -3);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(kBallLayer, kFloorLayer));

  GameObject* ball = Ball({0, 5});
  Steps(5);
  const b2World* before = engine::Physics2D::World();
  const b2Body* body = before->GetBodyList();
  ASSERT_NE(body, nullptr);
  engine::Physics2D::RenewIfEmpty();
  EXPECT_EQ(engine::Physics2D::World()->GetBodyList(), body) << "a world with a body in it stays";
  const float y = Y(ball);
  Steps(5);
  EXPECT_LT(Y(ball), y) << "it still falls";
}

}  // namespace
}  // namespace physicstest
