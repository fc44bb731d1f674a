/*
 * Drops, scales, moves and overlaps shapes in a stepped physics world, then compares resting
 * heights with geometry and the recorded contact lines with an exact journal. ContactLog
 * components write to a Journal owned by the test, and nothing is expected there until Steps has
 * run. Heights are measured from a floor whose top is at y 0, so a resting object's y equals the
 * distance from its origin to its lowest point. Tolerances of 0.03 leave room for the small gap or
 * overlap the solver keeps between touching shapes.
 */
#include <gmock/gmock.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider2D.h"

using engine::BodyType;
using engine::CapsuleCollider2D;
using engine::CapsuleDirection;
using engine::Physics2D;
using engine::Rigidbody2D;
using namespace physicstest;

class PhysicsCollider : public PhysicsTest {};

struct ScaleCase {
  const char* name;
  std::function<void(GameObject&)> addShape;  // whose bottom is 0.5 below the object's origin
};

class PhysicsColliderScale : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PhysicsColliderScale, ScaledShapeRestsHigherWithoutEndingItsContact) {
  Floor();
  Journal j;
  GameObject* o = GameObject::Create("Shape");
  o->transform().SetPosition({0, 0.6f, 0});
  // With rotation free, a capsule or an off-centre circle could tip over, and the height of the
  // origin would no longer tell how far the bottom lies below it.
  o->AddComponent<Rigidbody2D>().SetFreezeRotation(true);
  GetParam().addShape(*o);
  o->AddComponent<ContactLog>(&j, "shape");
  Steps(60);
  const float restAtOne = Y(o);
  EXPECT_NEAR(restAtOne, 0.5f, 0.03f);
  EXPECT_EQ(j, (Journal{"shape:CollisionEnter:Floor"}));

  // The bottom moves from 0.5 to 1 below the origin while the object still sits at 0.5, so the
  // shape starts sunk half a unit into the floor and has to be pushed up to 1.
  o->transform().SetLocalScale({2, 2, 1});
  Steps(60);
  EXPECT_NEAR(Y(o), restAtOne + 0.5f, 0.03f) << "the shape doubled, so its centre rests twice as high";
  EXPECT_EQ(j, (Journal{"shape:CollisionEnter:Floor"})) << "resized in place: no spurious exit and enter";

  // Shrinking lifts the bottom half a unit clear of the floor, so the shape falls back. The
  // journal is not compared after this, since the contact may really end and begin again here.
  o->transform().SetLocalScale({1, 1, 1});
  Steps(60);
  EXPECT_NEAR(Y(o), restAtOne, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsColliderScale,
    ::testing::Values(
        ScaleCase{"Circle", [](GameObject& o) { o.AddComponent<engine::CircleCollider2D>(0.5f); }},
        ScaleCase{"Box",
                  [](GameObject& o) {
                    o.AddComponent<engine::BoxCollider2D>(Vec2{1, 1});
                  }},
        ScaleCase{"Capsule",
                  [](GameObject& o) {
                    o.AddComponent<CapsuleCollider2D>(Vec2{0.6f, 1}, CapsuleDirection::Vertical);
                  }},
        ScaleCase{"OffsetCircle",
                  [](GameObject& o) {
                    // Centre 0.25 below the origin plus radius 0.25 gives the required 0.5. At
                    // scale 2 the offset has to double along with the radius, 0.5 + 0.5 = 1, or
                    // the shape rests too low.
                    o.AddComponent<engine::CircleCollider2D>(0.25f).SetOffset({0, -0.25f});
                  }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsCollider, ColliderWithoutABodyIsStaticAndFollowsItsTransform) {
  Floor();
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->AddComponent<engine::BoxCollider2D>(Vec2{2, 0.2f});
  shelf->transform().SetPosition({0, 2, 0});
  // A step with the shelf at x 0 comes first, so the next line moves a collider that has already
  // been simulated instead of one just placed.
  Steps(1);
  shelf->transform().SetPosition({10, 2, 0});
  GameObject* onShelf = Ball({10, 3});
  GameObject* past = Ball({0, 3});
  Steps(80);
  // The shelf's centre is at 2 and its half height is 0.1, so its top is at 2.1; the ball's radius
  // adds 0.5.
  EXPECT_NEAR(Y(onShelf), 2.1f + 0.5f, 0.03f);
  EXPECT_NEAR(Y(past), 0.5f, 0.03f) << "the shelf's old place is empty";
  // Floor, shelf and two balls: a collider without a Rigidbody2D still takes up a body in the
  // world.
  EXPECT_EQ(Physics2D::BodyCount(), 4u);
}

TEST_F(PhysicsCollider, ChildColliderIsPartOfTheParentsBodyAndBothObjectsHear) {
  Floor();
  Journal j;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetPosition({0, 3, 0});
  // The only support is the child's circle, one unit to the side of the parent, which would topple
  // a body free to rotate.
  parent->AddComponent<Rigidbody2D>().SetFreezeRotation(true);
  parent->AddComponent<ContactLog>(&j, "parent");
  GameObject* foot = GameObject::Create("Foot", &parent->transform());
  foot->transform().SetLocalPosition({1, -1, 0});
  auto& footShape = foot->AddComponent<engine::CircleCollider2D>(0.5f);
  foot->AddComponent<ContactLog>(&j, "foot");
  GameObject::Find("Floor")->AddComponent<ContactLog>(&j, "floor");
  Steps(120);
  EXPECT_EQ(Physics2D::BodyCount(), 2u) << "one body for the parent and its child's shape, one for the floor";
  EXPECT_EQ(footShape.attachedRigidbody(), &Body(parent));
  // The circle's centre is 1 below the parent and its radius is 0.5, so the parent comes to rest
  // at 1.5.
  EXPECT_NEAR(Y(parent), 1.5f, 0.03f) << "held up by the child's circle";
  EXPECT_NEAR(foot->transform().position().x, 1, 1e-3f);
  // The floor hears of the body's object; the child and its parent both hear of the floor.
  EXPECT_THAT(j, ::testing::UnorderedElementsAre("foot:CollisionEnter:Floor", "parent:CollisionEnter:Floor",
                                                 "floor:CollisionEnter:Parent"));
  auto* floorLog = GameObject::Find("Floor")->GetComponent<ContactLog>();
  // The event names Parent as the object but the child's circle as the collider, so a handler can
  // still tell which part was hit.
  EXPECT_EQ(floorLog->last.collider, &footShape);

  // Moving the child moves its shape on the body.
  foot->transform().SetLocalPosition({1, -2, 0});
  Steps(60);
  // The circle's bottom now lies 2 + 0.5 below the parent, and the floor has pushed the whole body
  // up from 1.5 to match.
  EXPECT_NEAR(Y(parent), 2.5f, 0.03f);
}

TEST_F(PhysicsCollider, CapsuleOfThreeFixturesReportsOneContact) {
  Floor();
  Journal j;
  GameObject* log = GameObject::Create("Log");
  log->transform().SetPosition({0, 0.4f, 0});
  log->AddComponent<Rigidbody2D>().SetFreezeRotation(true);
  log->AddComponent<CapsuleCollider2D>(Vec2{3, 0.6f}, CapsuleDirection::Horizontal);
  log->AddComponent<ContactLog>(&j, "log");
  Steps(60);
  EXPECT_NEAR(Y(log), 0.3f, 0.03f);
  // Contacts are counted here by fixture pair, while the journal below has a single enter for the
  // pair of colliders.
  EXPECT_GE(Physics2D::TouchingContactCount(), 2u) << "caps and middle all touch the floor";
  // Ten steps of 0.02 s at a starting speed of 5 lift the capsule well clear, so all its fixture
  // contacts end and must merge into one exit.
  Body(log).SetVelocity({0, 5});
  Steps(10);
  EXPECT_EQ(j, (Journal{"log:CollisionEnter:Floor", "log:CollisionExit:Floor"}));
}

// One row for each way an overlap can involve a trigger. The row with both flags false is left out
// because that pair would collide as solids.
struct WalkCase {
  const char* name;
  bool walkerIsTrigger;
  bool zoneIsTrigger;
};

class PhysicsTrigger : public PhysicsTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PhysicsTrigger, WalkingThroughAnOverlapBeginsAndEndsItOnceWithoutBeingPushed) {
  const WalkCase& c = GetParam();
  Journal zoneJournal, walkerJournal;
  GameObject* zone = GameObject::Create("Zone");
  zone->AddComponent<engine::BoxCollider2D>(Vec2{1, 4}).SetIsTrigger(c.zoneIsTrigger);
  zone->AddComponent<ContactLog>(&zoneJournal, "zone");
  // The walker is moved by code, as the player is: its body has no gravity and follows the transform.
  GameObject* walker = GameObject::Create("Walker");
  walker->transform().SetPosition({-3, 0, 0});
  walker->AddComponent<Rigidbody2D>().SetGravityScale(0);
  walker->AddComponent<engine::BoxCollider2D>(Vec2{0.5f, 1}).SetIsTrigger(c.walkerIsTrigger);
  walker->AddComponent<ContactLog>(&walkerJournal, "walker");
  // Sixty moves of 0.1 carry the walker from x -3 to 3. Half widths of 0.5 and 0.25 make it
  // overlap the zone while its x is within about 0.75 of 0, so it enters and leaves well inside
  // the loop.
  for (int i = 0; i < 60; ++i) {
    walker->transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(walker->transform().position().x, 3, 1e-3f);
  // A solid response would have shifted the walker; the x check above and this one together show
  // that the path was the one set by code.
  EXPECT_NEAR(Y(walker), 0, 1e-4f);
  EXPECT_EQ(walkerJournal, (Journal{"walker:TriggerEnter:Zone", "walker:TriggerExit:Zone"}));
  EXPECT_EQ(zoneJournal, (Journal{"zone:TriggerEnter:Walker", "zone:TriggerExit:Walker"}));
}

INSTANTIATE_TEST_SUITE_P(PhysicsSides, PhysicsTrigger,
                         ::testing::Values(WalkCase{"SensorZone", false, true},
                                           WalkCase{"SensorWalker", true, false},
                                           WalkCase{"BothSensors", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsCollider, SwitchingToTriggerEndsTheSolidContactAndBeginsAnOverlap) {
  Floor();
  Journal j;
  GameObject* ball = Ball({0, 0.6f});
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(30);
  ball->GetComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  // A single step has to deliver both halves of the change, with the solid exit ahead of the
  // trigger enter.
  Steps(1);
  EXPECT_EQ(j, (Journal{"ball:CollisionEnter:Floor", "ball:CollisionExit:Floor", "ball:TriggerEnter:Floor"}));
  Steps(30);
  EXPECT_LT(Y(ball), 0) << "a trigger is not held up";
}
