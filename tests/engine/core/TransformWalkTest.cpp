// The walks up the parents (world points both ways, world scale, the body's write-back) against the
// forms they were first written in, one level at a time and recursively: play depends on every bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "CoreFixture.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// --- the reference forms ---

Vec3 RefToParent(const Transform& t, Vec3 p) {
  const float r = t.localRotation() * engine::kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  const Vec3 k = t.localScale();
  // Scale before turn: with unequal x and y scales the other order would stretch along the wrong
  // axes.
  p = {p.x * k.x, p.y * k.y, p.z * k.z};
  return Vec3{p.x * c - p.y * s, p.x * s + p.y * c, p.z} + t.localPosition();
}

// Applies the transform's own level first and then hands the result to the parent, so the point
// climbs from leaf to root.
Vec3 RefTransformPoint(const Transform& t, Vec3 p) {
  p = RefToParent(t, p);
  return t.parent() ? RefTransformPoint(*t.parent(), p) : p;
}

Vec3 RefInverseTransformPoint(const Transform& t, Vec3 world) {
  // The recursion comes first here, so the root is undone before the levels below it. Each level
  // then receives a point already in its parent's space.
  Vec3 p = t.parent() ? RefInverseTransformPoint(*t.parent(), world) : world;
  const float r = -t.localRotation() * engine::kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  p = p - t.localPosition();
  p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
  const Vec3 k = t.localScale();
  // A zero scale has no inverse, so that component becomes 0 instead of infinity or NaN. A scale
  // of -0 takes the same path, as it compares equal to 0.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(p.x, k.x), div(p.y, k.y), div(p.z, k.z)};
}

// The product starts at the root and takes in one level at a time on the way down. Float
// multiplication is not associative, so starting at the leaf could end in different bits.
Vec3 RefLossyScale(const Transform& t) {
  if (!t.parent()) return t.localScale();
  const Vec3 p = RefLossyScale(*t.parent());
  const Vec3 k = t.localScale();
  return {p.x * k.x, p.y * k.y, p.z * k.z};
}

// A plain sum of degrees without wrapping: 350 under a parent at 20 gives 370.
float RefRotation(const Transform& t) {
  return t.parent() ? RefRotation(*t.parent()) + t.localRotation() : t.localRotation();
}

// Turns are about z and leave depth alone, so scale and offset of the parents are enough. The
// transform's own scale plays no part in where its origin lies.
float RefWorldZ(const Transform& t) {
  float z = t.localPosition().z;
  for (const Transform* p = t.parent(); p; p = p->parent()) z = z * p->localScale().z + p->localPosition().z;
  return z;
}

// Bit patterns tell -0 from 0 and let a NaN equal a NaN with the same bits, neither of which float
// comparison does.
std::uint32_t Bits(float v) {
  return std::bit_cast<std::uint32_t>(v);
}

// Needs a string named where in the calling scope, which it appends to the failure message. Both
// arguments are copied first, so each is evaluated once however many components differ.
#define EXPECT_SAME_BITS(got, want)                                                         \
  do {                                                                                      \
    const Vec3 g_ = (got), w_ = (want);                                                     \
    EXPECT_EQ(Bits(g_.x), Bits(w_.x)) << #got << " x: " << g_.x << " vs " << w_.x << where; \
    EXPECT_EQ(Bits(g_.y), Bits(w_.y)) << #got << " y: " << g_.y << " vs " << w_.y << where; \
    EXPECT_EQ(Bits(g_.z), Bits(w_.z)) << #got << " z: " << g_.z << " vs " << w_.z << where; \
  } while (false)

// --- the hierarchies ---

struct Level {
  Vec3 position;
  float rotation = 0;
  // The default of one, with no turn, lets a level written as {} stand for a holder that changes
  // nothing.
  Vec3 scale{1, 1, 1};
};

struct WalkCase {
  const char* name;
  std::vector<Level> levels;  // from the root to the leaf
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase. A failing case is then printed by name.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

// Creates the levels from the root down, each under the one before, and returns the leaf. The case
// must have at least one level, as the returned reference comes from the pointer the loop sets.
Transform& Build(const WalkCase& c) {
  Transform* parent = nullptr;
  for (const Level& l : c.levels) {
    GameObject* o = GameObject::Create("level", parent);
    o->transform().SetLocalPosition(l.position);
    o->transform().SetLocalRotation(l.rotation);
    o->transform().SetLocalScale(l.scale);
    parent = &o->transform();
  }
  return *parent;
}

std::vector<Level> Deep(int depth) {
  // Turned, scaled, moved and plain holder levels in turn, deeper than any walk keeps in hand.
  std::vector<Level> levels;
  for (int i = 0; i < depth; ++i) {
    const float f = static_cast<float>(i);
    if (i % 4 == 3) {
      levels.push_back({});
    } else {
      // For example i = 4 gives position (0.4, -0.28, 0.04), no turn and scale (1.04, 0.99, 1.02),
      // while i = 3 and i = 7 are plain.
      levels.push_back({{0.1f * f, -0.07f * f, 0.01f * f}, 7.5f * f - 30, {1 + 0.01f * f, 0.99f, 1.02f}});
    }
  }
  return levels;
}

// Points in the plane with every kind of float a walk could meet, and depths with and without a sign.
const Vec3 kPoints[] = {
    {4.2f, -1.7f, 0.77f}, {0.0f, 3, 0},       {-0.0f, 3, -0.0f},     {3, -0.0f, 0.5f},
    {1e-40f, 2, 0},       {-2, 1e-41f, 0},    {kInf, 1, 0},          {1, -kInf, 0},
    {kNaN, 1, 0},         {1e30f, -1e30f, 0}, {-0.0f, -0.0f, -0.0f}, {5e-39f, -7e-39f, 1},
};

class TransformWalk : public coretest::CoreTest, public ::testing::WithParamInterface<WalkCase> {};

}  // namespace

TEST_P(TransformWalk, PointsBothWaysAndTheScaleHaveTheBitsOfTheRecursiveForms) {
  const Transform& leaf = Build(GetParam());
  for (const Vec3 p : kPoints) {
    const std::string where = " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    EXPECT_SAME_BITS(leaf.TransformPoint(p), RefTransformPoint(leaf, p));
    EXPECT_SAME_BITS(leaf.InverseTransformPoint(p), RefInverseTransformPoint(leaf, p));
  }
  // Empty, but it has to exist because the macro names it.
  const std::string where;
  EXPECT_SAME_BITS(leaf.lossyScale(), RefLossyScale(leaf));
  // The leaf's own turn and scale do not move its origin, so the climb starts at the parent with
  // the local position.
  const Vec3 world =
      leaf.parent() ? RefTransformPoint(*leaf.parent(), leaf.localPosition()) : leaf.localPosition();
  const Transform::Pose2D pose = leaf.worldPose2D();
  // The angle travels in the z slot so that one macro can compare all three values.
  EXPECT_SAME_BITS((Vec3{pose.x, pose.y, pose.degrees}), (Vec3{world.x, world.y, RefRotation(leaf)}));
}

TEST_P(TransformWalk, TheWriteBackSetsAndReadsWhatTheSeparateCallsWould) {
  for (const bool turn : {false, true}) {
    for (const Vec3 p : kPoints) {
      const std::string where = std::string(turn ? " turned" : "") + " to (" + std::to_string(p.x) + ", " +
                                std::to_string(p.y) + ")";
      // Built anew for each point, so that no round starts from the pose an earlier one wrote.
      Transform& leaf = Build(GetParam());
      const Transform* parent = leaf.parent();
      // Derives a different world angle from the depth of the point: z = 1 gives 77.5 degrees, z =
      // 0 gives -12.5.
      const float degrees = p.z * 90 - 12.5f;
      // SetPositionKeepingZ, SetRotation, then position() and rotation(), spelled out.
      const Vec3 target{p.x, p.y, RefWorldZ(leaf)};
      const Vec3 local = parent ? RefInverseTransformPoint(*parent, target) : target;
      // The parents' turns are taken off the world angle: under 17, -40 and 0 degrees, a target of
      // 77.5 becomes 100.5 locally. Without a turn the old local angle stays.
      const float localDegrees =
          turn ? (parent ? degrees - RefRotation(*parent) : degrees) : leaf.localRotation();
      // The answer is read back from the stored local value and need not equal the target. Under a
      // root at x = 1 with x scale 0, a target of 4.2 is stored as 0 and reads back as 1.
      const Vec3 back = parent ? RefTransformPoint(*parent, local) : local;
      const float backDegrees = parent ? RefRotation(*parent) + localDegrees : localDegrees;

      // Noted after Build, whose own setters would otherwise satisfy the check for a change.
      const std::uint64_t before = Transform::RevisionNow();
      const Transform::Pose2D got = leaf.SetWorldPose2D({p.x, p.y}, turn, degrees);
      EXPECT_SAME_BITS(leaf.localPosition(), local);
      EXPECT_EQ(Bits(leaf.localRotation()), Bits(localDegrees)) << where;
      EXPECT_SAME_BITS((Vec3{got.x, got.y, got.degrees}), (Vec3{back.x, back.y, backDegrees}));
      EXPECT_TRUE(leaf.ChangedSince(before)) << where;
    }
  }
}

// Levels are listed from the root, and Deep counts the leaf, so Deep(16) has fifteen parents. The
// holders with a minus zero differ from a plain one in bits: -0 + 0 is 0, but -0 + -0 stays -0.
INSTANTIATE_TEST_SUITE_P(
    Hierarchies, TransformWalk,
    ::testing::Values(WalkCase{"Root", {{{0.3f, -0.2f, 0.5f}, 12, {2, 0.5f, 1}}}},
                      WalkCase{"UnderAHolder", {{}, {{1.5f, 2.5f, 0}}}},
                      WalkCase{"UnderAHolderTurnedByMinusZero", {{{}, -0.0f}, {{1.5f, 2.5f, 0}}}},
                      WalkCase{"UnderAHolderAtMinusZero", {{{-0.0f, 0, 0}}, {{1.5f, 2.5f, 0}}}},
                      WalkCase{"UnderAHolderRaisedInDepth", {{{0, 0, 0.25f}}, {{1.5f, 2.5f, -0.0f}}}},
                      WalkCase{"UnderAHolderFlippedInDepth", {{{}, 0, {1, 1, -1}}, {{1.5f, 2.5f, 0.5f}}}},
                      WalkCase{"UnderTwoHolders", {{}, {}, {{-0.0f, 2.5f, -0.0f}, 30}}},
                      WalkCase{"TurnedAndScaledThreeDeep",
                               {{{1.1f, 2.3f, 0.37f}, 17, {1.3f, 0.7f, 1.9f}},
                                {{-0.3f, 0.9f, 0.11f}, -40, {2, 2, 0.3f}},
                                {},
                                {{0.5f, 0.5f, 0.77f}, 5, {1, -1, 1}}}},
                      WalkCase{"ScaledToNothing", {{{1, 1, 0}, 0, {0, 2, 1}}, {{0.5f, 0.5f, 0}}}},
                      WalkCase{"FifteenParents", Deep(16)}, WalkCase{"SixteenParents", Deep(17)},
                      WalkCase{"TwentyParents", Deep(21)}),
    [](const auto& test) { return std::string(test.param.name); });
