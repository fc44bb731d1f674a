/*
 * Tests how a rigid body answers to code: forces, impulses, kinematic moves, moved transforms,
 * deactivation, copying and pausing. Expected speeds come from force / mass * 0.02 s, the length
 * of one physics step. Bodies are created during a step, so tests that need one at once run a step
 * first, while others check that what was asked earlier is kept until then.
 */
#include "PhysicsFixture.h"

using engine::BodyType;
using engine::ForceMode;
using engine::Physics2D;
using engine::Rigidbody2D;
using namespace physicstest;

namespace {

// A body floating without gravity or damping.
GameObject* Floater(float mass) {
  // With gravity scale 0 the applied forces alone change the speed, so results can be compared
  // with plain arithmetic. The body itself appears at the next step.
  GameObject* o = GameObject::Create("Floater");
  auto& rb = o->AddComponent<Rigidbody2D>();
  rb.SetGravityScale(0);
  rb.SetMass(mass);
  o->AddComponent<engine::CircleCollider2D>(0.5f);
  return o;
}

// Pushes its body once per FixedUpdate.
class Pusher : public engine::BehaviourOf<Pusher> {
 public:
  // The object must also carry a Rigidbody2D, which FixedUpdate looks up and dereferences on each
  // call. The public count tells a test how many pushes really happened.
  explicit Pusher(Vec2 force) : force_(force) {}
  void FixedUpdate() override {
    gameObject().GetComponent<Rigidbody2D>()->AddForce(force_);
    ++pushes;
  }
  int pushes = 0;

 private:
  Vec2 force_;
};

}  // namespace

class PhysicsRigidbody : public PhysicsTest {};

struct ForceCase {
  const char* name;
  float mass;
  Vec2 force;
  bool beforeFirstStep;  // added before the body exists (a freshly activated object)
};

class PhysicsForce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// For the case Heavy, 250 / 4 * 0.02 gives a speed of 1.25. The three steps afterwards must leave
// it there: a force that was not cleared would add the same amount again each time.
TEST_P(PhysicsForce, ChangesTheSpeedByForceOverMassTimesTheStepForOneStepOnly) {
  const ForceCase& c = GetParam();
  GameObject* o = Floater(c.mass);
  if (!c.beforeFirstStep) Steps(1);
  ASSERT_EQ(Body(o).velocity(), (Vec2{0, 0}));
  Body(o).AddForce(c.force);
  Steps(1);
  const Vec2 expected =
      c.force * static_cast<float>(engine::Time::kFixedDeltaTime / static_cast<double>(c.mass));
  EXPECT_NEAR(Body(o).velocity().x, expected.x, 1e-4f);
  EXPECT_NEAR(Body(o).velocity().y, expected.y, 1e-4f);
  Steps(3);
  EXPECT_NEAR(Body(o).velocity().x, expected.x, 1e-4f) << "the force acted in one step only";
  EXPECT_NEAR(Body(o).velocity().y, expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsCases, PhysicsForce,
                         ::testing::Values(ForceCase{"UnitMass", 1, {10, 0}, false},
                                           ForceCase{"Heavy", 4, {0, 250}, false},
                                           ForceCase{"Light", 0.25f, {-3, 4}, false},
                                           ForceCase{"BeforeTheBodyExists", 2, {70, 500}, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsRigidbody, ForcesAddedBetweenStepsAddUpAndForcesInFixedUpdateActInThatStep) {
  GameObject* o = Floater(2);
  Steps(1);
  Body(o).AddForce({10, 0});
  Body(o).AddForce({30, 0});
  Steps(1);
  // Both forces act in the same step: (10 + 30) / 2 * 0.02 = 0.4.
  EXPECT_NEAR(Body(o).velocity().x, 40 / 2.0f * 0.02f, 1e-4f);

  GameObject* pushed = Floater(1);
  auto& pusher = pushed->AddComponent<Pusher>(Vec2{0, 5});
  Steps(5);
  // Allows for one step without a push. The expected speed uses the counted pushes, so it holds
  // for four (0.4) as well as five (0.5).
  ASSERT_GE(pusher.pushes, 4);
  EXPECT_NEAR(Body(pushed).velocity().y, static_cast<float>(pusher.pushes * 5) * 0.02f, 1e-4f)
      << "each push acted in its own step";
}

// An impulse changes speed by impulse / mass with no step in between: 4 / 2 = 2 and -2 / 2 = -1.
// The step beforehand makes sure there is a body to act on.
TEST_F(PhysicsRigidbody, ImpulseChangesTheVelocityAtOnce) {
  GameObject* o = Floater(2);
  Steps(1);
  Body(o).AddForce({4, -2}, ForceMode::Impulse);
  EXPECT_NEAR(Body(o).velocity().x, 2, 1e-5f);
  EXPECT_NEAR(Body(o).velocity().y, -1, 1e-5f);
}

TEST_F(PhysicsRigidbody, KinematicBodyHoldsStillUnderGravityAndFallsOnceDynamic) {
  GameObject* o = Ball({0, 5});
  Body(o).SetKinematic(true);
  Steps(30);
  EXPECT_FLOAT_EQ(Y(o), 5);
  EXPECT_EQ(Body(o).velocity(), (Vec2{0, 0}));
  Body(o).SetKinematic(false);
  EXPECT_EQ(Body(o).bodyType(), BodyType::Dynamic);
  // Ten steps of gravity give a speed of about -1.96 and a fall of about 0.22, well past both
  // limits below.
  Steps(10);
  EXPECT_LT(Y(o), 4.9f);
  EXPECT_LT(Body(o).velocity().y, -1.5f);
  // Box2D gives a kinematic body no mass, so the mass that was set has to be applied again when
  // the body turns dynamic.
  EXPECT_NEAR(Body(o).mass(), 1, 1e-5f) << "the set mass survives the switch";
}

TEST_F(PhysicsRigidbody, MovePositionReachesTheTargetInOneStepAndLeavesNoSpeed) {
  GameObject* o = Ball({0, 0});
  Body(o).SetKinematic(true);
  Steps(1);
  Body(o).MovePosition({1, 0.5f});
  Steps(1);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(Y(o), 0.5f, 1e-4f);
  EXPECT_EQ(Body(o).velocity(), (Vec2{0, 0}));
  // Further steps show that the move is over: any speed left from it would carry the body past the
  // target.
  Steps(2);
  EXPECT_NEAR(o->transform().position().x, 1, 1e-4f);
}

// Covers both directions between body and transform: a step writes the body's motion to the
// transform, and a position set by code overrides the body before the next step moves on from
// there.
TEST_F(PhysicsRigidbody, TransformMovedByCodeTeleportsTheBodyAndTheBodyWritesItBack) {
  GameObject* o = Ball({0, 10});
  Body(o).SetGravityScale(0);
  Body(o).SetVelocity({1, 0});
  Steps(5);
  EXPECT_NEAR(o->transform().position().x, 0.1f, 1e-4f);
  o->transform().SetPosition({-3, 2, 0.5f});
  Steps(1);
  EXPECT_NEAR(o->transform().position().x, -3 + 0.02f, 1e-4f)
      << "moved from where code put it, keeping its speed";
  EXPECT_NEAR(Y(o), 2, 1e-4f);
  EXPECT_FLOAT_EQ(o->transform().position().z, 0.5f) << "depth is the transform's own";
}

// The steps run while inactive must neither use up the force nor drop it. It then acts once,
// giving 40 / 2 * 0.02 = 0.4, and the speed stays there.
TEST_F(PhysicsRigidbody, ForceAddedWhileInactiveWaitsAndActsInTheFirstStepBack) {
  GameObject* o = Floater(2);
  Steps(1);
  o->SetActive(false);
  Body(o).AddForce({40, 0});
  Steps(3);
  o->SetActive(true);
  Steps(1);
  const float expected = 40 * static_cast<float>(engine::Time::kFixedDeltaTime / 2.0);
  EXPECT_NEAR(Body(o).velocity().x, expected, 1e-4f);
  Steps(2);
  EXPECT_NEAR(Body(o).velocity().x, expected, 1e-4f) << "and in that step only";
}

TEST_F(PhysicsRigidbody, InactiveObjectsBodyIsDisabledAndComesBackWhereItsTransformIs) {
  Floor();
  GameObject* ball = Ball({0, 0.6f});
  Steps(40);
  const std::size_t bodies = Physics2D::BodyCount();
  ball->SetActive(false);
  EXPECT_FALSE(Body(ball).bodyEnabled());
  EXPECT_EQ(Physics2D::BodyCount(), bodies) << "disabled, not destroyed";

  // Another ball falls through the place of the inactive one without touching it.
  Journal j;
  GameObject* other = Ball({0, 3}, 0.5f, "Other");
  other->AddComponent<ContactLog>(&j, "other");
  Steps(60);
  // The inactive ball sits at about (0, 0.5), right in the path. Had its body still collided, the
  // journal would hold an entry for Ball as well.
  EXPECT_EQ(j, (Journal{"other:CollisionEnter:Floor"}));
  EXPECT_NEAR(Y(other), 0.5f, 0.03f);

  ball->transform().SetPosition({5, 3, 0});
  ball->SetActive(true);
  Steps(1);
  EXPECT_TRUE(Body(ball).bodyEnabled());
  EXPECT_NEAR(Body(ball).position().x, 5, 1e-4f);
  // The looser tolerance leaves room for the first step's fall of about 0.004.
  EXPECT_NEAR(Body(ball).position().y, 3, 0.01f);
  Steps(60);
  EXPECT_NEAR(ball->transform().position().x, 5, 1e-3f);
  EXPECT_NEAR(Y(ball), 0.5f, 0.03f) << "it fell from its new place onto the floor";
}

// An inactive template holds settings without having a body. Its copies take over mass, gravity
// scale and bounciness, and get bodies once steps run.
TEST_F(PhysicsRigidbody, CopiesGetBodiesOfTheirOwnAndTemplatesNone) {
  GameObject* tpl = GameObject::Create("Template");
  tpl->SetActive(false);
  auto& rb = tpl->AddComponent<Rigidbody2D>();
  rb.SetMass(3);
  rb.SetGravityScale(0.5f);
  tpl->AddComponent<engine::CircleCollider2D>(0.25f).SetBounciness(0.9f);
  Steps(2);
  EXPECT_EQ(Physics2D::BodyCount(), 0u) << "an inactive template never gets a body";

  GameObject* a = GameObject::Instantiate(*tpl, {-2, 5, 0}, 0);
  GameObject* b = GameObject::Instantiate(*tpl, {2, 5, 0}, 0);
  Steps(10);
  EXPECT_EQ(Physics2D::BodyCount(), 2u);
  EXPECT_FLOAT_EQ(Body(a).mass(), 3);
  EXPECT_FLOAT_EQ(Body(b).gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(b->GetComponent<engine::CircleCollider2D>()->bounciness(), 0.9f);
  EXPECT_LT(Y(a), 5);
  // Both copies start at the same height with the same settings and too far apart to touch, so
  // they must fall alike.
  EXPECT_FLOAT_EQ(Y(a), Y(b));

  // A copy of a live object starts at rest with a body of its own.
  GameObject* c = GameObject::Instantiate(*a, {0, 8, 0}, 0);
  EXPECT_EQ(Body(c).velocity(), (Vec2{0, 0}));
  const float aBefore = Y(a);
  Steps(1);
  EXPECT_EQ(Physics2D::BodyCount(), 3u);
  EXPECT_LT(Y(a), aBefore);
  // From rest, one step at half gravity drops the copy by about 0.002. Had it taken over the speed
  // of the object it was copied from, nearly 1, it would already be below 7.99.
  EXPECT_GT(Y(c), 7.99f);
}

TEST_F(PhysicsRigidbody, NothingMovesAtTimeScaleZero) {
  Floor();
  GameObject* ball = Ball({0, 5});
  Body(ball).SetVelocity({1, 0});
  Steps(1);
  const Vec3 at = ball->transform().position();
  const Vec2 speed = Body(ball).velocity();
  engine::Time::SetTimeScale(0);
  Body(ball).AddForce({0, 1000});
  for (int i = 0; i < 30; ++i) {
    // Frames are run directly because Steps waits for physics steps, and at time scale 0 none
    // would ever come.
    engine::Runtime::Frame(1.0 / 60);
    EXPECT_EQ(engine::Runtime::FixedStepsLastFrame(), 0u);
  }
  EXPECT_EQ(ball->transform().position(), at);
  EXPECT_EQ(Body(ball).velocity(), speed);
  engine::Time::SetTimeScale(1);
  // The scale must be back at 1 before this call. The kept force gives 1000 / 1 * 0.02 = 20
  // upwards, so the ball rises about 0.4 in this one step despite gravity.
  Steps(1);
  EXPECT_GT(Y(ball), at.y) << "the kept force acts in the first step after the pause";
}
