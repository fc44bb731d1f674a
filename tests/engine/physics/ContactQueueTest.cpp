/*
 * Checks how contact events are queued, filtered and delivered when objects change between the
 * physics step and their handlers. The tests let bodies touch, have handlers or the test itself
 * move, disable, destroy or retype them, and compare what ContactLog wrote into a Journal. Events
 * are handed out by a step once the world is unlocked, and ends caused between steps wait for the
 * next one. Who hears an event depends on the state of both sides at delivery, so the order of
 * changes and Steps calls in each test matters.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "support/LogCount.h"

using engine::BodyType;
using engine::Physics2D;
using engine::Rigidbody2D;
using namespace physicstest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsEvents : public PhysicsTest {};

namespace {

// On its first contact: teleports its object, makes a new body, retypes and deactivates others — all
// of which Box2D forbids inside its own callbacks.
class Meddler : public engine::BehaviourOf<Meddler> {
 public:
  explicit Meddler(GameObject* victim) : victim_(victim) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    // Later contacts are ignored, so the fields keep what the first one saw and the changes below
    // happen once.
    if (done) return;
    done = true;
    other = c.gameObject;
    // Box2D's world is locked while it steps and runs its callbacks, so an unlocked world shows
    // that this handler was called from outside them.
    locked = Physics2D::World()->IsLocked();
    // Exact equality is intended: the transform should already hold the body's own position, not a
    // value close to it or one from the step before.
    poseWrittenBack = transform().position().y == gameObject().GetComponent<Rigidbody2D>()->position().y;
    transform().SetPosition({4, 6, 0});
    GameObject* spawned = GameObject::Create("Spawned");
    spawned->transform().SetPosition({-4, 6, 0});
    spawned->AddComponent<Rigidbody2D>();
    spawned->AddComponent<engine::CircleCollider2D>(0.5f);
    // The retype comes before the deactivation, so the test can check that the new type is kept by
    // a body that is then disabled.
    victim_->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    victim_->SetActive(false);
  }
  bool done = false;
  // This and poseWrittenBack start at the failing value, so the expectations pass only if the
  // handler has set them.
  bool locked = true;
  bool poseWrittenBack = false;
  GameObject* other = nullptr;

 private:
  GameObject* victim_;
};

// Tries to re-enter the physics from a handler. Both calls are expected to be turned down, each
// with one error line, leaving the running delivery and the world as they were.
class StepFromHandler : public engine::BehaviourOf<StepFromHandler> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D&) override {
    Physics2D::Step();
    Physics2D::Reset();
  }
};

class DeactivateOnContact : public engine::BehaviourOf<DeactivateOnContact> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D&) override { gameObject().SetActive(false); }
};

}  // namespace

TEST_F(PhysicsEvents, BothObjectsHearWithTheOtherAndADisabledBehaviourDoesNot) {
  Journal j;
  GameObject* floor = Floor();
  auto& floorLog = floor->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 1});
  auto& ballLog = ball->AddComponent<ContactLog>(&j, "ball");
  // Added to the same ball but disabled, so a line starting with "asleep" would make the
  // comparison below fail.
  ball->AddComponent<ContactLog>(&j, "asleep").SetEnabled(false);
  Steps(30);
  // The order in which the two sides hear is left open here; only the set of lines counts.
  EXPECT_THAT(j, ::testing::UnorderedElementsAre("floor:CollisionEnter:Ball", "ball:CollisionEnter:Floor"));
  EXPECT_EQ(ballLog.last.gameObject, floor);
  // In the event, collider belongs to the other object and otherCollider to the listener's own, so
  // the two sides receive mirrored values.
  EXPECT_EQ(ballLog.last.collider, floor->GetComponent<engine::BoxCollider2D>());
  EXPECT_EQ(ballLog.last.otherCollider, ball->GetComponent<engine::CircleCollider2D>());
  EXPECT_EQ(floorLog.last.gameObject, ball);
  EXPECT_EQ(floorLog.last.otherCollider, floor->GetComponent<engine::BoxCollider2D>());
  EXPECT_FALSE(ballLog.worldLockedInHandler) << "delivered after the step, never inside it";
}

TEST_F(PhysicsEvents, HandlersMayMoveCreateRetypeAndDeactivate) {
  Floor();
  GameObject* victim = Ball({3, 0.6f}, 0.5f, "Victim");
  GameObject* ball = Ball({0, 1});
  auto& meddler = ball->AddComponent<Meddler>(victim);
  Steps(30);
  ASSERT_TRUE(meddler.done);
  EXPECT_FALSE(meddler.locked);
  EXPECT_TRUE(meddler.poseWrittenBack) << "the handler sees the poses of the finished step";
  EXPECT_EQ(meddler.other, GameObject::Find("Floor"));
  EXPECT_FALSE(Body(victim).bodyEnabled());
  EXPECT_EQ(Body(victim).bodyType(), BodyType::Kinematic);
  GameObject* spawned = GameObject::Find("Spawned");
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(Body(spawned).bodyEnabled());
  // Being below its starting height of 6 proves that the body made inside the handler is simulated
  // and falls.
  EXPECT_LT(Y(spawned), 6);
  // Had the teleport changed only the transform, the following steps would have written the body's
  // old x of 0 back over it.
  EXPECT_NEAR(ball->transform().position().x, 4, 1e-3f) << "the teleport reached the body";
}

TEST_F(PhysicsEvents, EndsFiredOutsideTheStepWaitForItAndReachOnlyTheLiveSide) {
  Journal j;
  GameObject* floor = Floor();
  floor->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 1});
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(30);
  // Drops the enter lines, so that what follows is only the end caused by the deactivation.
  j.clear();
  ball->SetActive(false);
  EXPECT_EQ(Physics2D::QueuedEventCount(), 1u);
  EXPECT_THAT(j, IsEmpty()) << "nothing is delivered outside the step";
  Steps(1);
  EXPECT_THAT(j, ElementsAre("floor:CollisionExit:Ball")) << "the inactive ball hears nothing";
}

// A shot switched off while inside a wall's trigger and fired again before the next step must not be
// told that it left the wall: that end belongs to its previous flight.
TEST_F(PhysicsEvents, AnEndFromAnEarlierLifeDoesNotReachAnObjectSwitchedOnAgain) {
  Journal j;
  GameObject* zone = GameObject::Create("Zone");
  zone->AddComponent<engine::BoxCollider2D>(Vec2{4, 4}).SetIsTrigger(true);
  zone->AddComponent<ContactLog>(&j, "zone");
  GameObject* shot = Ball({0, 0}, 0.2f, "Shot");
  // Without gravity the shot stays inside the zone, so the only end comes from switching it off.
  Body(shot).SetGravityScale(0);
  shot->AddComponent<ContactLog>(&j, "shot");
  Steps(2);
  EXPECT_THAT(j, ElementsAre("zone:TriggerEnter:Shot", "shot:TriggerEnter:Zone"));
  j.clear();
  shot->SetActive(false);
  // With no step in between, the end of the first overlap is still queued when the shot is active
  // again. Asking at delivery only whether the shot is active would therefore let the stale end
  // through.
  shot->SetActive(true);
  Steps(2);
  EXPECT_THAT(j, ElementsAre("zone:TriggerExit:Shot", "zone:TriggerEnter:Shot", "shot:TriggerEnter:Zone"))
      << "the wall hears both; the shot only its new overlap";
}

TEST_F(PhysicsEvents, AnObjectDeactivatedByItsOwnHandlerStillLetsTheOtherSideHear) {
  // The ball's split: the struck ball switches itself off inside its contact handler.
  Journal j;
  GameObject* floor = Floor();
  floor->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 1});
  ball->AddComponent<DeactivateOnContact>();
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(30);
  EXPECT_FALSE(ball->activeSelf());
  // The ball's log has no line, not even the enter: DeactivateOnContact was added before it and
  // has switched the ball off by the time its turn comes. The exit that this causes still reaches
  // the floor.
  EXPECT_THAT(j, ElementsAre("floor:CollisionEnter:Ball", "floor:CollisionExit:Ball"));
}

TEST_F(PhysicsEvents, NothingReachesOrIsToldOfADestroyedObject) {
  Journal j;
  GameObject* floor = Floor();
  floor->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 1});
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(30);
  j.clear();
  GameObject::Destroy(ball);
  Steps(3);
  EXPECT_THAT(j, IsEmpty());
  // Only the floor's body is left, and the empty queue below shows that no event about the
  // destroyed ball is kept waiting.
  EXPECT_EQ(Physics2D::BodyCount(), 1u);
  EXPECT_EQ(Physics2D::QueuedEventCount(), 0u);
}

TEST_F(PhysicsEvents, SteppingOrResettingFromAHandlerIsRefusedWithAnError) {
  Journal j;
  Floor()->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 1});
  ball->AddComponent<StepFromHandler>();
  engine::Log::Capture cap;
  Steps(30);
  // The ball lands once and stays down, so the handler runs once and makes two refused calls.
  EXPECT_EQ(engine::testing::ErrorLines(cap), 2u) << "the step and the reset each refused aloud";
  EXPECT_EQ(Physics2D::BodyCount(), 2u) << "the reset was refused: floor and ball are still there";
  EXPECT_THAT(j, ElementsAre("floor:CollisionEnter:Ball")) << "the delivery went on undisturbed";
  EXPECT_NEAR(Y(ball), 0.5f, 0.03f);
}

// A change that makes the platform's body be rebuilt while a ball rests on it. Lambdas used for
// change must capture nothing, since it is a plain function pointer.
struct RebuildCase {
  const char* name;
  void (*change)(GameObject& platform);
};

class PhysicsRebuild : public PhysicsTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(PhysicsRebuild, RebuildingAPlatformUnderARestingBallReportsNothing) {
  Journal j;
  GameObject* platform = Floor();
  // This case only retypes an existing body, so the platform needs one from the start, while
  // "GivenABody" has to begin without. The choice hangs on the case's name: if it is renamed here
  // or in the list alone, change finds no Rigidbody2D.
  if (std::string(GetParam().name) == "Retyped") platform->AddComponent<Rigidbody2D>(BodyType::Kinematic);
  GameObject* ball = Ball({0, 0.6f});
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(30);
  j.clear();
  const float rest = Y(ball);
  GetParam().change(*platform);
  Steps(30);
  EXPECT_THAT(j, IsEmpty()) << "the contact went on; the end and begin of the rebuild cancel";
  EXPECT_NEAR(Y(ball), rest, 0.01f);
  // One contact means that the rebuilt shape took over from the old one, with neither a leftover
  // nor a gap.
  EXPECT_EQ(Physics2D::TouchingContactCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsChanges, PhysicsRebuild,
    ::testing::Values(
        RebuildCase{"GivenABody", [](GameObject& p) { p.AddComponent<Rigidbody2D>(BodyType::Kinematic); }},
        RebuildCase{"Retyped",
                    [](GameObject& p) { p.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Static); }}),
    [](const auto& test) { return std::string(test.param.name); });

// One shot, two balls overlapping each other (balls pass through balls) and both touching the shot in
// the same step: the ball told first splits and switches the shot off; the second must hear nothing
// of that shot, neither the begin nor the end that the switch-off causes.
struct SwitchOffCase {
  const char* name;
  void (*switchOff)(GameObject& shot);
};

class PhysicsSwitchedOffInDispatch : public PhysicsTest,
                                     public ::testing::WithParamInterface<SwitchOffCase> {};

namespace {

// Counts a split when a bullet hits, then retires its own ball and the bullet. The shared counter
// lives in the test and shows how many balls accepted the same shot.
class SplitOnShot : public engine::BehaviourOf<SplitOnShot> {
 public:
  SplitOnShot(int* splits, void (*switchOff)(GameObject&)) : splits_(splits), switchOff_(switchOff) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    if (!c.gameObject->CompareTag("Bullet")) return;
    ++*splits_;
    gameObject().SetActive(false);
    // Comes last because it may destroy the object that c refers to.
    switchOff_(*c.gameObject);
  }

 private:
  int* splits_;
  void (*switchOff_)(GameObject&);
};

}  // namespace

TEST_P(PhysicsSwitchedOffInDispatch, OneShotSplitsOneBall) {
  // There is no floor in this test; without gravity the balls stay where they are placed until the
  // shot's contacts are handled.
  Physics2D::SetGravity({0, 0});
  Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
  Journal j;
  int splits = 0;
  GameObject* shot = Ball({0, 0}, 0.5f, "Shot");
  shot->SetTag("Bullet");
  // The shot is made by Ball() too, so it needs a layer of its own, or the ignored ball pair would
  // also stop it from touching the balls.
  shot->SetLayer(11);
  shot->AddComponent<ContactLog>(&j, "shot");
  // Each ball's centre is about 0.82 from the shot's (0.2 across, 0.8 up), less than the two radii
  // of 0.5 together, so both touch it in the first step. They are 0.4 apart and overlap each other
  // as well.
  GameObject* first = Ball({-0.2f, 0.8f}, 0.5f, "First");
  GameObject* second = Ball({0.2f, 0.8f}, 0.5f, "Second");
  for (GameObject* ball : {first, second}) {
    ball->AddComponent<SplitOnShot>(&splits, GetParam().switchOff);
    ball->AddComponent<ContactLog>(&j, ball->name());
  }
  Steps(1);
  EXPECT_EQ(splits, 1);
  // Which ball is told first is not fixed, so the test only asks that the two differ and works out
  // the survivor below.
  EXPECT_NE(first->activeSelf(), second->activeSelf()) << "exactly one ball is spent";
  // More steps give a late begin or end the chance to show up.
  Steps(5);
  EXPECT_EQ(splits, 1);
  const std::string survivor = first->activeSelf() ? "First" : "Second";
  // rfind with position 0 returns 0 just when the line starts with the prefix, so no line at all
  // may come from the survivor's log.
  for (const std::string& line : j) EXPECT_NE(line.rfind(survivor + ":", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsEvents, PhysicsSwitchedOffInDispatch,
    ::testing::Values(SwitchOffCase{"Deactivated", [](GameObject& shot) { shot.SetActive(false); }},
                      SwitchOffCase{"ColliderSwitchedOff",
                                    [](GameObject& shot) {
                                      // The shot's object stays active in this case, so delivery
                                      // has to look at the collider's state as well as the
                                      // object's.
                                      shot.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
                                    }},
                      SwitchOffCase{"Destroyed", [](GameObject& shot) { GameObject::Destroy(&shot); }}),
    [](const auto& test) { return std::string(test.param.name); });

namespace {

class ThrowOnContact : public engine::BehaviourOf<ThrowOnContact> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D&) override { throw std::logic_error("no ball expected"); }
};

}  // namespace

TEST_F(PhysicsEvents, AHandlerThatThrowsIsLoggedAndTheOthersStillHear) {
  engine::Log::Capture log;
  Journal j;
  Floor()->AddComponent<ContactLog>(&j, "floor");
  GameObject* ball = Ball({0, 1});
  // Added ahead of the ball's ContactLog, so an exception that escaped would keep that log from
  // hearing the same event.
  ball->AddComponent<ThrowOnContact>();
  ball->AddComponent<ContactLog>(&j, "ball");
  Steps(30);
  EXPECT_THAT(j, ::testing::UnorderedElementsAre("floor:CollisionEnter:Ball", "ball:CollisionEnter:Floor"));
  // ASSERT rather than EXPECT, because the checks below index the first line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(
      log.Lines()[0].text.starts_with("a contact event of ThrowOnContact on 'Ball' failed: no ball expected"))
      << log.Lines()[0].text;
}

namespace {

// Each overrides one contact handler and counts its calls; the other three are the empty defaults,
// which delivery learns to skip.
class HearsCollisionEnter : public engine::BehaviourOf<HearsCollisionEnter> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++heard; }
  int heard = 0;
};
class HearsCollisionExit : public engine::BehaviourOf<HearsCollisionExit> {
 public:
  void OnCollisionExit2D(const engine::Collision2D&) override { ++heard; }
  int heard = 0;
};
class HearsTriggerEnter : public engine::BehaviourOf<HearsTriggerEnter> {
 public:
  void OnTriggerEnter2D(const engine::Collision2D&) override { ++heard; }
  int heard = 0;
};
class HearsTriggerExit : public engine::BehaviourOf<HearsTriggerExit> {
 public:
  void OnTriggerExit2D(const engine::Collision2D&) override { ++heard; }
  int heard = 0;
};

}  // namespace

TEST_F(PhysicsEvents, EachHandlerHearsEveryEventOfItsKindBesideTheOthersDefaults) {
  Floor();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 1.5f, 0});
  // The zone spans y 1.25 to 1.75. A ball starting at 3 is above it and one resting at 0.5 reaches
  // only to 1, so each fall passes through completely and gives one trigger enter and one exit.
  zone->AddComponent<engine::BoxCollider2D>(Vec2{4, 0.5f}).SetIsTrigger(true);
  GameObject* ball = Ball({0, 3});
  // Every kind of event reaches every one of them, so each default is called (and skipped after).
  const auto& collisionEnter = ball->AddComponent<HearsCollisionEnter>();
  const auto& collisionExit = ball->AddComponent<HearsCollisionExit>();
  const auto& triggerEnter = ball->AddComponent<HearsTriggerEnter>();
  const auto& triggerExit = ball->AddComponent<HearsTriggerExit>();
  // Twice: through the zone onto the floor, then lifted off it.
  for (int drop = 0; drop < 2; ++drop) {
    Steps(60);
    ASSERT_NEAR(Y(ball), 0.5f, 0.03f) << "resting on the floor";
    // The jump from 0.5 to 3 skips the zone, so the way up adds no trigger events to the counts.
    ball->transform().SetPosition({0, 3, 0});
    Body(ball).SetVelocity({0, 0});
    // The exit from the floor is delivered by this step; without it the second lift would go
    // uncounted.
    Steps(1);
  }
  EXPECT_EQ(collisionEnter.heard, 2);
  EXPECT_EQ(collisionExit.heard, 2);
  EXPECT_EQ(triggerEnter.heard, 2);
  EXPECT_EQ(triggerExit.heard, 2);
}
