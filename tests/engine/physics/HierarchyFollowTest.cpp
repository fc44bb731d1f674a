// Bodies and shapes skip their step's work while nothing above them changed; whatever changes, and
// wherever in the hierarchy, the world must hold exactly what the transforms say at the next step.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using engine::BodyType;
using engine::CircleCollider2D;
using engine::Physics2D;
using engine::Rigidbody2D;
using namespace physicstest;

namespace {

// Finds the fixture by identity: every fixture of every body is visited until one carries the
// collider's own address in its user data. Null means the world holds no fixture for that
// collider, which one test below uses to show that a switched-off shape is gone.
const b2Fixture* FixtureOf(const engine::Collider2D& collider) {
  for (const b2Body* b = Physics2D::World()->GetBodyList(); b; b = b->GetNext()) {
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      // GetUserData is not a const member of b2Fixture, so const is cast away just to read the
      // pointer; nothing is written through it.
      if (const_cast<b2Fixture*>(f)->GetUserData().pointer == reinterpret_cast<std::uintptr_t>(&collider))
        return f;
    }
  }
  return nullptr;
}

// The circle Box2D holds against the one its transform says: centre (its offset included) and radius.
void ExpectCircleFollows(const CircleCollider2D& circle, const char* what) {
  SCOPED_TRACE(what);
  const b2Fixture* f = FixtureOf(circle);
  // A failed assert leaves only this helper. It protects the dereferences below from a null
  // fixture, while the calling test carries on with its other checks.
  ASSERT_NE(f, nullptr);
  const auto* shape = static_cast<const b2CircleShape*>(f->GetShape());
  // m_p is relative to the body, not to the collider's object. For a circle on a child object it
  // has to include the child's place under the body, so the body's transform alone must bring it
  // to the world position.
  const b2Vec2 centre = f->GetBody()->GetWorldPoint(shape->m_p);
  const engine::Transform& t = circle.gameObject().transform();
  const Vec3 expected = t.TransformPoint({circle.offset().x, circle.offset().y, 0});
  EXPECT_NEAR(centre.x, expected.x, 1e-4f);
  EXPECT_NEAR(centre.y, expected.y, 1e-4f);
  const Vec3 s = t.lossyScale();
  // A circle cannot become an ellipse, so the larger of the two axis scales counts: radius 0.5
  // under scale (2, 1.5) gives 1. Taking absolute values keeps the radius positive when an axis is
  // mirrored.
  EXPECT_NEAR(shape->m_radius, circle.radius() * std::max(std::fabs(s.x), std::fabs(s.y)), 1e-4f);
}

// Compares the rigid body's position with the transform's, x and y only. The object must have a
// Rigidbody2D, because the result of GetComponent is dereferenced unchecked.
void ExpectBodyFollows(GameObject& o) {
  const Vec3 p = o.transform().position();
  const Vec2 at = o.GetComponent<Rigidbody2D>()->position();
  EXPECT_NEAR(at.x, p.x, 1e-4f) << o.name();
  EXPECT_NEAR(at.y, p.y, 1e-4f) << o.name();
}

// Root > Mid > Body (a kinematic body at rest, with a circle) > Child (a circle of the body's, off
// centre), and Mid > Static (a circle with no body: a static body of its own).
struct Rig {
  // The pointers refer to objects created through the engine; the Rig frees none of them, and a
  // copy of it refers to the same objects.
  GameObject* root;
  GameObject* mid;
  GameObject* body;
  GameObject* child;
  GameObject* fixed;
  CircleCollider2D* bodyCircle;
  CircleCollider2D* childCircle;
  CircleCollider2D* fixedCircle;
};

// With no turn or scale yet, the local positions simply add up: Body stands at (1 + 0.5 + 1, 2) =
// (2.5, 2), Child at (2.5, 3) and Static at (0.5, 2). No step runs in here, so the caller has to
// run some before it checks the world.
Rig BuildRig() {
  Rig r{};
  r.root = GameObject::Create("Root");
  r.root->transform().SetLocalPosition({1, 2, 0});
  r.mid = GameObject::Create("Mid", &r.root->transform());
  r.mid->transform().SetLocalPosition({0.5f, 0, 0});
  r.body = GameObject::Create("Body", &r.mid->transform());
  r.body->transform().SetLocalPosition({1, 0, 0});
  r.body->AddComponent<Rigidbody2D>(BodyType::Kinematic);
  r.bodyCircle = &r.body->AddComponent<CircleCollider2D>(0.5f);
  r.child = GameObject::Create("Child", &r.body->transform());
  r.child->transform().SetLocalPosition({0, 1, 0});
  r.childCircle = &r.child->AddComponent<CircleCollider2D>(0.25f);
  // Puts the circle's centre at (2.7, 3), away from its object's origin. Without an offset,
  // turning the child would change nothing measurable about a circle; with it, a quarter turn
  // brings the centre's x back to 2.5.
  r.childCircle->SetOffset({0.2f, 0});
  r.fixed = GameObject::Create("Static", &r.mid->transform());
  r.fixed->transform().SetLocalPosition({-1, 0, 0});
  r.fixedCircle = &r.fixed->AddComponent<CircleCollider2D>(0.3f);
  return r;
}

// Expected values are read from the transforms at the time of the call, not stored beforehand, so
// the same check serves before and after any change.
void ExpectRigFollows(const Rig& r) {
  ExpectBodyFollows(*r.body);
  ExpectCircleFollows(*r.bodyCircle, "body's circle");
  ExpectCircleFollows(*r.childCircle, "child's circle");
  ExpectCircleFollows(*r.fixedCircle, "static circle");
}

// One change to a settled rig. The name becomes part of the generated test's name, so it must be
// unique in the list and made of letters, digits or underscores.
struct ChangeCase {
  const char* name;
  std::function<void(Rig&)> change;
};

class PhysicsHierarchyChange : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

}  // namespace

// The first steps let the rig settle, so that the change meets bodies and shapes that have had
// nothing to do. A single step must then be enough to catch up. The two further steps look for
// drift, such as a change applied twice or undone once everything is still again.
TEST_P(PhysicsHierarchyChange, TheWorldFollowsAtTheNextStepAndThenHoldsStill) {
  Physics2D::SetGravity({0, 0});
  Rig rig = BuildRig();
  Steps(3);
  ExpectRigFollows(rig);
  GetParam().change(rig);
  Steps(1);
  ExpectRigFollows(rig);
  Steps(2);
  ExpectRigFollows(rig);
}

// The cases walk down the hierarchy: Root, Mid, Body, Child and Static are each changed in turn,
// then come changes to the colliders alone. A new way of changing a transform or a shape belongs
// here as another case.
INSTANTIATE_TEST_SUITE_P(
    PhysicsChanges, PhysicsHierarchyChange,
    ::testing::Values(ChangeCase{"RootMoved",
                                 [](Rig& r) {
                                   // Moves everything below by (-4, 2), so Body goes from (2.5, 2)
                                   // to (-1.5, 4) though its own local position is untouched.
                                   r.root->transform().SetLocalPosition({-3, 4, 0});
                                 }},
                      ChangeCase{"RootTurned", [](Rig& r) { r.root->transform().SetLocalRotation(40); }},
                      ChangeCase{"RootScaled",
                                 [](Rig& r) {
                                   // Unequal axes test places and radii together: Body moves to (1
                                   // + 2 * 1.5, 2) = (4, 2), and its circle grows by the larger
                                   // factor, from 0.5 to 1.
                                   r.root->transform().SetLocalScale({2, 1.5f, 1});
                                 }},
                      ChangeCase{"MidPlacedInTheWorld",
                                 [](Rig& r) {
                                   // Sets world values instead of local ones. Under Root at (1,
                                   // 2), which is neither turned nor scaled, this amounts to a
                                   // local position of (4, 3).
                                   r.mid->transform().SetPosition({5, 5, 0});
                                   r.mid->transform().SetRotation(-30);
                                 }},
                      ChangeCase{"MidTranslated",
                                 [](Rig& r) {
                                   r.mid->transform().Translate({0, -2, 0});
                                 }},
                      ChangeCase{"MidReparentedInPlace",
                                 [](Rig& r) {
                                   GameObject* other = GameObject::Create("Other");
                                   other->transform().SetLocalPosition({10, 0, 0});
                                   other->transform().SetLocalScale({0.5f, 0.5f, 1});
                                   // The new parent brings another position and another scale at
                                   // once, so both places and radii below Mid have to be worked
                                   // out again.
                                   r.mid->transform().SetParent(&other->transform(), false);
                                 }},
                      ChangeCase{"BodyTeleported",
                                 [](Rig& r) {
                                   r.body->transform().SetPosition({-2, -2, 0});
                                 }},
                      ChangeCase{"BodyScaled",
                                 [](Rig& r) {
                                   r.body->transform().SetLocalScale({0.5f, 0.5f, 1});
                                 }},
                      ChangeCase{"ChildMoved",
                                 [](Rig& r) {
                                   // Only the child moves; the body above it stays at rest. The
                                   // circle must shift within that body, to a centre of (2.5 + 0.3
                                   // + 0.2, 1) = (3, 1).
                                   r.child->transform().SetLocalPosition({0.3f, -1, 0});
                                 }},
                      ChangeCase{"ChildTurned", [](Rig& r) { r.child->transform().SetLocalRotation(90); }},
                      ChangeCase{"ChildScaled",
                                 [](Rig& r) {
                                   // Scales the offset along with the radius: the centre goes to
                                   // 2.5 + 3 * 0.2 = 3.1 in x, and the radius from 0.25 to 0.75.
                                   r.child->transform().SetLocalScale({3, 3, 1});
                                 }},
                      ChangeCase{"StaticMoved",
                                 [](Rig& r) {
                                   r.fixed->transform().SetLocalPosition({-2, 1, 0});
                                 }},
                      ChangeCase{"StaticReparented",
                                 [](Rig& r) {
                                   GameObject* other = GameObject::Create("Other");
                                   other->transform().SetLocalPosition({-6, 3, 0});
                                   r.fixed->transform().SetParent(&other->transform(), false);
                                 }},
                      // Shapes changed with no transform moving.
                      ChangeCase{"StaticResizedAndOffset",
                                 [](Rig& r) {
                                   // No transform changes here, so a check that looked at
                                   // transforms alone would miss it. The radius becomes 0.6 and
                                   // the centre (0.5, 2.4).
                                   r.fixedCircle->SetRadius(0.6f);
                                   r.fixedCircle->SetOffset({0, 0.4f});
                                 }},
                      ChangeCase{"BodyShapeResized", [](Rig& r) { r.bodyCircle->SetRadius(0.2f); }},
                      ChangeCase{"ChildShapeOffset",
                                 [](Rig& r) {
                                   r.childCircle->SetOffset({-0.3f, 0.1f});
                                 }}),
    [](const auto& test) { return std::string(test.param.name); });

class PhysicsHierarchy : public PhysicsTest {};

// Guards against a shape that goes on watching its former parents. The static circle gets a new
// parent after settling, then that parent moves, then the grandparent turns, with still steps
// between, so each change has to be noticed through the new chain.
TEST_F(PhysicsHierarchy, AStaticShapeFollowsTheParentsItWasGivenAfterSettling) {
  Physics2D::SetGravity({0, 0});
  Rig rig = BuildRig();
  Steps(3);
  // Still for steps, then under a new parent, which is still for steps too before it moves.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* other = GameObject::Create("Other", &holder->transform());
  other->transform().SetLocalPosition({-6, 3, 0});
  // Lets the new parents come to rest before the circle joins them, so their own creation cannot
  // pass for the change that makes it follow.
  Steps(3);
  rig.fixed->transform().SetParent(&other->transform(), false);
  Steps(3);
  ExpectRigFollows(rig);
  other->transform().SetLocalPosition({2, -5, 0});
  Steps(3);
  ExpectRigFollows(rig);
  // The change is now two levels above the circle, and only one step is allowed for it to arrive.
  holder->transform().SetLocalRotation(30);
  Steps(1);
  ExpectRigFollows(rig);
}

// Scales change above two bodies in three rhythms: at every step, after a rest, and again straight
// after a change. The twin makes sure that handling a change for the first body does not hide it
// from the second.
TEST_F(PhysicsHierarchy, BodiesShapesFollowEveryScaleAboveThemWhetherStillOrGrowing) {
  Physics2D::SetGravity({0, 0});
  Rig rig = BuildRig();
  // A second body sharing the parents: one change above both must reach both.
  GameObject* twin = GameObject::Create("Twin", &rig.mid->transform());
  twin->transform().SetLocalPosition({0, 3, 0});
  twin->AddComponent<Rigidbody2D>(BodyType::Kinematic);
  const auto& twinCircle = twin->AddComponent<CircleCollider2D>(0.4f);
  const auto expectAll = [&](const char* what) {
    SCOPED_TRACE(what);
    ExpectRigFollows(rig);
    ExpectCircleFollows(twinCircle, "twin's circle");
  };
  Steps(3);
  // Runs four times, with 1.25, 1.5, 1.75 and 2. Quarters are exact in float, so the last value is
  // reached and Root is left at scale 2.
  for (float grown = 1.25f; grown <= 2; grown += 0.25f) {
    rig.root->transform().SetLocalScale({grown, grown, 1});  // growing at every step
    Steps(1);
    expectAll("growing");
  }
  Steps(3);
  // Root's 2 times Mid's 0.5 gives a total scale of 1, so the twin's radius returns to 0.4; the
  // 0.8 that follows makes it 0.64.
  rig.mid->transform().SetLocalScale({0.5f, 0.5f, 1});
  Steps(1);
  expectAll("after standing still");
  rig.mid->transform().SetLocalScale({0.8f, 0.8f, 1});
  Steps(1);
  expectAll("at once again");
  twin->transform().SetParent(&rig.root->transform(), false);
  Steps(1);
  expectAll("reparented");
}

// Covers three ways of missing a change: off and on with no step between, off while steps run, and
// the whole object deactivated. In each, the shape must come back with the present transforms, not
// those it had when it went off.
TEST_F(PhysicsHierarchy, ShapesSwitchedOffAndOnTakeTheChangesMadeMeanwhile) {
  Physics2D::SetGravity({0, 0});
  Rig rig = BuildRig();
  Steps(2);
  // Off and on again within one frame, the root scaled in between.
  rig.childCircle->SetEnabled(false);
  rig.fixedCircle->SetEnabled(false);
  rig.root->transform().SetLocalScale({2, 2, 1});
  rig.childCircle->SetEnabled(true);
  rig.fixedCircle->SetEnabled(true);
  Steps(1);
  ExpectRigFollows(rig);
  // Off for a step while the parents move and turn, then on again.
  rig.childCircle->SetEnabled(false);
  rig.fixedCircle->SetEnabled(false);
  Steps(1);
  rig.mid->transform().SetLocalPosition({-4, 1, 0});
  rig.child->transform().SetLocalRotation(45);
  // This step sees the moved parents while the shapes are off, so the change may already count as
  // handled when they are switched on again.
  Steps(1);
  EXPECT_EQ(FixtureOf(*rig.childCircle), nullptr);
  rig.childCircle->SetEnabled(true);
  rig.fixedCircle->SetEnabled(true);
  Steps(1);
  ExpectRigFollows(rig);
  // And the same for the whole object: deactivated, scaled, activated in the same frame.
  rig.child->SetActive(false);
  rig.child->transform().SetLocalScale({0.5f, 0.5f, 1});
  rig.child->SetActive(true);
  Steps(1);
  ExpectRigFollows(rig);
}

// A body below another body follows it: the parent's step moves the child's transform, and the
// child's body is put there at the next step, whichever of the two was registered first.
class PhysicsNestedBodies : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The parent moves by physics, not by code, so the child's transform changes during a step.
// Creating the objects in either order shows that the result does not depend on which body is
// registered first.
TEST_P(PhysicsNestedBodies, AChildBodyIsPutWhereItsMovingParentTookIt) {
  // The parent is dynamic, so gravity would add a fall to the sideways motion measured below.
  Physics2D::SetGravity({0, 0});
  const bool childFirst = GetParam();
  GameObject* child = nullptr;
  if (childFirst) {
    child = GameObject::Create("Child");
    child->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    child->AddComponent<CircleCollider2D>(0.25f);
  }
  GameObject* parent = GameObject::Create("Parent");
  parent->AddComponent<Rigidbody2D>().SetVelocity({1, 0});
  if (!childFirst) {
    child = GameObject::Create("Child");
    child->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    child->AddComponent<CircleCollider2D>(0.25f);
  }
  child->transform().SetParent(&parent->transform(), false);
  child->transform().SetLocalPosition({0, 1, 0});
  Steps(5);
  // Five steps of 0.02 s at speed 1 make 0.1.
  EXPECT_NEAR(parent->transform().position().x, 0.1f, 1e-4f);
  // While the parent moves, the child's body trails its transform by a step, here 0.02 and far
  // beyond the tolerance. Stopping the parent lets the body catch up before the two are compared.
  Body(parent).SetVelocity({0, 0});
  Steps(2);
  EXPECT_NEAR(child->transform().position().x, 0.1f, 1e-4f);
  ExpectBodyFollows(*child);
  ExpectCircleFollows(*child->GetComponent<CircleCollider2D>(), "child's circle");
}

INSTANTIATE_TEST_SUITE_P(PhysicsOrders, PhysicsNestedBodies, ::testing::Bool(), [](const auto& test) {
  return std::string(test.param ? "ChildFirst" : "ParentFirst");
});
