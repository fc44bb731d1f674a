/*
 * Tests what belongs to the physics world as a whole: which layers ignore each other, gravity,
 * installing and removing the physics step, and a reset with objects still alive. Most scenes drop
 * a ball on a floor, let it settle, change one setting and count the steps until positions or
 * logged contact events show it. Contact events arrive during steps, so the journals are read
 * after stepping and cleared between phases.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "support/LogCount.h"

using engine::Physics2D;
using engine::Rigidbody2D;
using namespace physicstest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsWorld2D : public PhysicsTest {};

// Pairs are set in one order and read in the other, and the diagonal is checked so that ignoring 8
// with 9 does not make either ignore itself.
TEST_F(PhysicsWorld2D, IgnoreMatrixIsSymmetricPerPairAndRejectsUnknownLayers) {
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
  Physics2D::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 9));
  Physics2D::IgnoreLayerCollision(31, 0);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 31));
  Physics2D::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(9, 8));

  engine::Log::Capture cap;
  Physics2D::IgnoreLayerCollision(32, 1);
  Physics2D::IgnoreLayerCollision(-1, 1);
  EXPECT_EQ(engine::testing::ErrorLines(cap), 2u) << "each bad pair refused aloud";
  // Masking to five bits would turn 32 into 0 and -1 into 31, so the whole row for layer 1 is
  // checked for a stray entry.
  for (int layer = 0; layer < 32; ++layer) {
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(layer, 1)) << "a bad layer does not wrap onto " << layer;
  }

  Physics2D::Reset();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 31));
}

// Floor and ball each keep a log in one journal, so both sides of the contact must report the exit
// and the new entry. The order of the two reports is left open.
TEST_F(PhysicsWorld2D, IgnoringAPairWhileTouchingDropsThroughAtOnceAndCollidesAgainWhenSwitchedBack) {
  Journal j;
  GameObject* floor = Floor(0, 40, 4);
  floor->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 0.6f});
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(40);
  const float rest = Y(ball);
  j.clear();

  Physics2D::IgnoreLayerCollision(kBallLayer, kFloorLayer);
  // The switch itself reports nothing; the exits come with the next step.
  EXPECT_THAT(j, IsEmpty());
  Steps(1);
  EXPECT_THAT(j, ::testing::UnorderedElementsAre("floor:CollisionExit:Ball", "ball:CollisionExit:Floor"));
  EXPECT_LT(Y(ball), rest) << "it sank in the very step after the switch";
  EXPECT_NEAR(Body(ball).velocity().y, -9.81f * 0.02f, 1e-3f);
  Steps(10);
  // Eleven steps of free fall cover 9.81 * 0.02 * 0.02 * 66, about 0.26. The ball's centre is then
  // near 0.24, still above the floor's top at 0, so it overlaps the floor and can be pushed back
  // up.
  EXPECT_LT(Y(ball), rest - 0.2f);
  j.clear();

  Physics2D::IgnoreLayerCollision(kBallLayer, kFloorLayer, false);
  Steps(1);
  EXPECT_THAT(j, ::testing::UnorderedElementsAre("floor:CollisionEnter:Ball", "ball:CollisionEnter:Floor"))
      << "the pair touches again in the very next step";
  Steps(60);
  EXPECT_NEAR(Y(ball), rest, 0.03f) << "pushed back out onto the floor";
}

TEST_F(PhysicsWorld2D, AnOverlapEndsAndBeginsAgainInTheStepAfterEachSwitch) {
  // Overlaps get no help from Box2D's time-of-impact pass, unlike the solid contact above.
  Journal j;
  GameObject* zone = GameObject::Create("Zone");
  zone->SetLayer(kFloorLayer);
  zone->AddComponent<engine::BoxCollider2D>(Vec2{4, 4}).SetIsTrigger(true);
  GameObject* ball = Ball({0, 0});
  // Without gravity the ball stays inside the zone, so only the layer switch can begin or end the
  // overlap.
  Body(ball).SetGravityScale(0);
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(2);
  EXPECT_THAT(j, ElementsAre("ball:TriggerEnter:Zone"));
  j.clear();
  for (bool ignore : {true, false, true, false}) {
    Physics2D::IgnoreLayerCollision(kBallLayer, kFloorLayer, ignore);
    Steps(1);
    EXPECT_THAT(j, ElementsAre(ignore ? "ball:TriggerExit:Zone" : "ball:TriggerEnter:Zone")) << ignore;
    j.clear();
  }
}

TEST_F(PhysicsWorld2D, MovingAnObjectToAnIgnoredLayerTakesEffectAtTheNextStep) {
  // The ball's side, then the floor's: a floor that has not moved for many steps still follows.
  for (const bool moveFloor : {false, true}) {
    SCOPED_TRACE(moveFloor ? "floor moved" : "ball moved");
    // Each pass needs a fresh start, or the objects and ignored layers of the first would leak
    // into the second.
    engine::ResetEngine();
    GameObject* floor = Floor();
    GameObject* ball = Ball({0, 0.6f});
    Steps(40);
    // Layer 9 ignores the layer of whichever object stays put. Nothing is on layer 9 yet, so the
    // ball must go on resting until SetLayer is called.
    Physics2D::IgnoreLayerCollision(9, moveFloor ? kBallLayer : kFloorLayer);
    Steps(5);
    EXPECT_NEAR(Y(ball), 0.5f, 0.03f);
    (moveFloor ? floor : ball)->SetLayer(9);
    Steps(20);
    // Twenty steps of free fall cover about 0.82, which takes the ball from 0.5 to below 0.
    EXPECT_LT(Y(ball), 0);
  }
}

// Stricter than the test before: the ignored pair is set up before anything settles, and the exit
// must come in the first step after the layer change. Comparing the whole journal also rules out
// repeated entries while at rest.
TEST_F(PhysicsWorld2D, AShapeAtRestAmongShapesAtRestHearsOfItsNewLayerAtTheNextStep) {
  for (const bool moveFloor : {false, true}) {
    SCOPED_TRACE(moveFloor ? "floor moved" : "ball moved");
    engine::ResetEngine();
    Journal j;
    GameObject* floor = Floor();
    Floor(-5, 40, 2, "Under");
    GameObject* ball = Ball({0, 0.6f});
    ball->AddComponent<ContactLog>(&j, "ball");
    Physics2D::IgnoreLayerCollision(9, moveFloor ? kBallLayer : kFloorLayer);
    Steps(40);
    ASSERT_EQ(j, (Journal{"ball:CollisionEnter:Floor"}));
    (moveFloor ? floor : ball)->SetLayer(9);
    Steps(1);
    EXPECT_EQ(j, (Journal{"ball:CollisionEnter:Floor", "ball:CollisionExit:Floor"}));
  }
}

TEST_F(PhysicsWorld2D, GravityIsTheWorldsAndStepsOnlyRunWhileInstalled) {
  EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity);
  Physics2D::SetGravity({0, 9.81f});
  GameObject* ball = Ball({0, 0});
  Steps(10);
  EXPECT_GT(Y(ball), 0);
  const float y = Y(ball);
  Physics2D::Uninstall();
  // Steps counts the runtime's fixed steps, which go on without physics; otherwise this call would
  // never return.
  Steps(10);
  EXPECT_EQ(Y(ball), y);
  Physics2D::Install();
  Physics2D::Install();  // once is enough
  Steps(1);
  EXPECT_EQ(engine::Runtime::FixedStepsLastFrame(), 1u);
  EXPECT_GT(Y(ball), y);
  Physics2D::Reset();
  EXPECT_EQ(Physics2D::gravity(), Physics2D::kDefaultGravity);
}

// Reset removes the bodies but not the objects. The components then report no enabled body until a
// step builds new ones from the transforms, and the ball falls on and lands as usual.
TEST_F(PhysicsWorld2D, ResetWithLiveObjectsRebuildsTheirBodiesAtTheNextStep) {
  Floor();
  GameObject* ball = Ball({0, 3});
  Steps(5);
  EXPECT_EQ(Physics2D::BodyCount(), 2u);
  Physics2D::Reset();
  EXPECT_EQ(Physics2D::BodyCount(), 0u);
  EXPECT_FALSE(Body(ball).bodyEnabled());
  Steps(60);
  EXPECT_EQ(Physics2D::BodyCount(), 2u);
  EXPECT_NEAR(Y(ball), 0.5f, 0.03f);
}
