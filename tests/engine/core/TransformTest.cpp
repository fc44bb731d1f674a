/*
 * Checks how a transform combines with its parents, how its change tracking answers, and whether
 * its arithmetic keeps exact float bits. The tests build hierarchies with GameObject::Create,
 * write through local or world setters and read the result back from the same or a related
 * transform. Plain geometry is compared within a tolerance, child order by pointer and index. The
 * revision cases note a counter before a change and then ask which transforms have changed since.
 * The last two tests compare bit patterns, so there the order of the float operations is part of
 * the expectation.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "CoreFixture.h"

using engine::GameObject;
using engine::Vec3;

class TransformTest : public coretest::CoreTest {};

namespace {
// Compares x and y and ignores z, so the z of an expected value carries no weight: {1, 1, 0} also
// passes for a scale whose z is 1.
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
  // Scale comes first, then the turn, then the shift: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and lands at (2, 3).
  ExpectNear(c->transform().position(), {2, 3, 0});
  ExpectNear(c->transform().up(), {-1, 0, 0});
  ExpectNear(c->transform().right(), {0, 1, 0});
  // The world setter has to undo those steps in reverse: (0, 0) less (2, 1) is (-2, -1), turned
  // back it is (-1, 2), and halved it is the local (-0.5, 1).
  c->transform().SetPosition({0, 0, 0});
  ExpectNear(c->transform().position(), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPositionByDefault) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({5, 5, 0});
  p->transform().SetLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("c");
  c->transform().SetLocalPosition({1, 1, 0});
  // Holding the world position means solving for a new local one: (1 - 5) / 2 = -2 on both axes.
  // The world scale is held too, although the parent doubles it.
  c->transform().SetParent(&p->transform());
  ExpectNear(c->transform().position(), {1, 1, 0});
  ExpectNear(c->transform().localPosition(), {-2, -2, 0});
  ExpectNear(c->transform().lossyScale(), {1, 1, 0});
  // With false the local values stay and the world ones follow, so the local (-2, -2) becomes the
  // world position of the new root.
  c->transform().SetParent(nullptr, false);
  ExpectNear(c->transform().position(), {-2, -2, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCyclesAreRefused) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", &p->transform());
  GameObject* b = GameObject::Create("b", &p->transform());
  GameObject* c = GameObject::Create("c", &p->transform());
  EXPECT_EQ(p->transform().GetChild(1), &b->transform());
  // The parent of p is null here, so b becomes a root. The gap it leaves closes, and c slides from
  // index 2 to 1.
  b->transform().SetParent(p->transform().parent());
  EXPECT_EQ(p->transform().childCount(), 2);
  EXPECT_EQ(p->transform().GetChild(1), &c->transform());
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
  p->transform().SetParent(&a->transform());  // would make a cycle
  EXPECT_EQ(p->transform().parent(), nullptr);
}

namespace {

struct RevisionCase {
  const char* name;
  std::function<void(GameObject& parent, GameObject& child)> change;
  // Expected answers after the change. parentChanged also serves for the sibling, which can be
  // affected through the parent alone. Scale has its own flag because a move or a turn must not
  // report a scale change.
  bool parentChanged, childChanged, childScaleChanged;
};

class TransformRevision : public TransformTest, public ::testing::WithParamInterface<RevisionCase> {};

}  // namespace

TEST_P(TransformRevision, AChangeShowsOnTheTransformAndBelowItOnly) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  GameObject* sibling = GameObject::Create("sibling", &parent->transform());
  GameObject* elsewhere = GameObject::Create("elsewhere");
  // Off the origin, so that reparenting the child here with its local values kept really moves it,
  // from x = 0 to x = 3.
  elsewhere->transform().SetLocalPosition({3, 0, 0});
  // Noted after the set-up, since creating and placing the objects must not count as a change.
  const std::uint64_t seen = engine::Transform::RevisionNow();
  EXPECT_FALSE(child->transform().ChangedSince(seen));

  GetParam().change(*parent, *child);
  EXPECT_EQ(parent->transform().ChangedSince(seen), GetParam().parentChanged);
  EXPECT_EQ(child->transform().ChangedSince(seen), GetParam().childChanged);
  EXPECT_EQ(child->transform().ScaleChangedSince(seen), GetParam().childScaleChanged);
  EXPECT_EQ(sibling->transform().ChangedSince(seen), GetParam().parentChanged);
  EXPECT_FALSE(elsewhere->transform().ChangedSince(seen));
  const std::uint64_t after = engine::Transform::RevisionNow();
  EXPECT_FALSE(child->transform().ChangedSince(after)) << "noted after the change: nothing new";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformRevision,
    ::testing::Values(
        RevisionCase{"ParentMoved",
                     [](GameObject& p, GameObject&) {
                       p.transform().SetLocalPosition({1, 0, 0});
                     },
                     true, true, false},
        RevisionCase{"ParentTurned", [](GameObject& p, GameObject&) { p.transform().SetLocalRotation(30); },
                     true, true, false},
        RevisionCase{"ParentScaled",
                     [](GameObject& p, GameObject&) {
                       p.transform().SetLocalScale({2, 2, 1});
                     },
                     true, true, true},
        RevisionCase{"ParentPlacedInTheWorld",
                     [](GameObject& p, GameObject&) {
                       p.transform().SetPosition({1, 2, 0});
                       p.transform().SetRotation(10);
                     },
                     true, true, false},
        RevisionCase{"ParentTranslated",
                     [](GameObject& p, GameObject&) {
                       p.transform().Translate({0, 1, 0});
                     },
                     true, true, false},
        RevisionCase{"ChildMoved",
                     [](GameObject&, GameObject& c) {
                       c.transform().SetPosition({0, 1, 0});
                     },
                     false, true, false},
        RevisionCase{"ChildScaled",
                     [](GameObject&, GameObject& c) {
                       c.transform().SetLocalScale({1, 3, 1});
                     },
                     false, true, true},
        RevisionCase{"ChildReparented", [](GameObject&, GameObject& c) { c.transform().SetParent(nullptr); },
                     false, true, true},
        RevisionCase{"ChildReparentedInPlace",
                     [](GameObject&, GameObject& c) {
                       // All scales are 1 in this case, yet a scale change is expected: a new
                       // parent counts as one even when the resulting numbers are equal.
                       c.transform().SetParent(&GameObject::Find("elsewhere")->transform(), false);
                     },
                     false, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TransformTest, TheCachedInverseTurnGivesTheBitsOfComputingIt) {
  // Every angle before and after another one was cached on the same transform: a stale turn shows.
  const float angles[] = {0.0f, -0.0f, 90, 33.3f, -720.5f, 1e-3f, 0.0f};
  GameObject* p = GameObject::Create("p");
  p->transform().SetLocalPosition({0.7f, -1.3f, 0.25f});
  p->transform().SetLocalScale({1.5f, 0.5f, 2});
  const Vec3 world{2.2f, -0.4f, 1.1f};
  for (const float angle : angles) {
    volatile float unfolded = angle;  // the expected turn is computed at run time, as the cache's is
    const float degrees = unfolded;
    p->transform().SetLocalRotation(degrees);
    // The angle is negated before the conversion to radians because the inverse turns the point
    // back.
    const float r = -degrees * engine::kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const Vec3 d = world - Vec3{0.7f, -1.3f, 0.25f};
    // Shift, turn and divide, in the reverse order of the forward transform. At angle zero the
    // difference of about (1.5, 0.9, 0.85) gives about (1, 1.8, 0.425). Regrouping the operations
    // could change the last bit and fail the comparison.
    const Vec3 expected{(d.x * c - d.y * s) / 1.5f, (d.x * s + d.y * c) / 0.5f, d.z / 2};
    const Vec3 got = p->transform().InverseTransformPoint(world);
    // Compared as integers, because float equality would let 0 and -0 pass as the same.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.x), std::bit_cast<std::uint32_t>(expected.x)) << degrees;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.y), std::bit_cast<std::uint32_t>(expected.y)) << degrees;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.z), std::bit_cast<std::uint32_t>(expected.z)) << degrees;
  }
}

TEST_F(TransformTest, SettingXYKeepsTheWorldDepthToTheBit) {
  // Two equal hierarchies, turned, scaled and deep: one placed through SetPosition, one keeping z.
  GameObject* twins[2];
  // A reference to the array slot, so the assignment to leaf at the end of the body fills twins.
  for (GameObject*& leaf : twins) {
    GameObject* root = GameObject::Create("root");
    root->transform().SetLocalPosition({1.1f, 2.3f, 0.37f});
    root->transform().SetLocalRotation(17);
    root->transform().SetLocalScale({1.3f, 0.7f, 1.9f});
    GameObject* mid = GameObject::Create("mid", &root->transform());
    mid->transform().SetLocalPosition({-0.3f, 0.9f, 0.11f});
    mid->transform().SetLocalScale({2, 2, 0.3f});
    leaf = GameObject::Create("leaf", &mid->transform());
    leaf->transform().SetLocalPosition({0.5f, 0.5f, 0.77f});
  }
  engine::Transform& a = twins[0]->transform();
  engine::Transform& b = twins[1]->transform();
  // The world depth is read before the call and handed back in, so z makes a full trip: about 0.77
  // * 0.3 + 0.11 = 0.341 in mid, then 0.341 * 1.9 + 0.37 = 1.018 in the world, and back down.
  a.SetPosition({4.2f, -1.7f, a.position().z});
  b.SetPositionKeepingZ({4.2f, -1.7f});
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a.localPosition().x),
            std::bit_cast<std::uint32_t>(b.localPosition().x));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a.localPosition().y),
            std::bit_cast<std::uint32_t>(b.localPosition().y));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a.localPosition().z),
            std::bit_cast<std::uint32_t>(b.localPosition().z));
  // Near rather than equal: the trip through world space may round the local z, and b has to match
  // that rounded value, not the original 0.77.
  EXPECT_NEAR(b.localPosition().z, 0.77f, 1e-5f);
}
