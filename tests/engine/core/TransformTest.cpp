#include "CoreFixture.h"

using engine::GameObject;
using engine::Vec3;

class TransformTest : public coretest::CoreTest {};

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
}
}  // namespace

TEST_F(TransformTest, WorldPositionComposesParentsPositionRotationAndScale) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({2, 1, 0});
  p->transform().SetLocalRotation(90);
  p->transform().SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("c", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  ExpectNear(c->transform().position(), {2, 3, 0});
  ExpectNear(c->transform().up(), {-1, 0, 0});
  ExpectNear(c->transform().right(), {0, 1, 0});
  c->transform().SetPosition({0, 0, 0});
  ExpectNear(c->transform().position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPositionByDefault) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({5, 5, 0});
  p->transform().SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("c");
  c->transform().SetLocalPosition({1, 1, 0});
  c->transform().SetParent(&p->transform());
  ExpectNear(c->transform().position(), {1, 1, 0});
  ExpectNear(c->transform().localPosition(), {-2, -2, 0});
  ExpectNear(c->transform().lossyScale(), {1, 1, 0});
  c->transform().SetParent(nullptr, false);
  ExpectNear(c->transform().position(), {-2, -2, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", &p->transform());
  GameObject* b = GameObject::Create("b", &p->transform());
  GameObject* c = GameObject::Create("c", &p->transform());
  EXPECT_EQ(p->transform().GetChild(1), &b->transform());
  b->transform().SetParent(p->transform().parent());
  EXPECT_EQ(p->transform().childCount(), 2);
  EXPECT_EQ(p->transform().GetChild(1), &c->transform());
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
  p->transform().SetParent(&a->transform());  // would make a cycle
  EXPECT_EQ(p->transform().parent(), nullptr);
}
