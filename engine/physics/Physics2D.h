#pragma once
// The game's one physics world: gravity, the 32-layer ignore matrix and the fixed step.
// The world steps only while PhysicsSubsystem is registered with the runtime (Install), once per
// 0.02 s of scaled time: new bodies and fixtures are made, transforms moved by code are pushed to
// their bodies, kept forces applied, Box2D steps, moving bodies' poses are written back, then the
// contacts of the step are delivered to behaviours.
//
// Contacts: OnCollisionEnter2D/Exit2D for solid pairs, OnTriggerEnter2D/Exit2D when either side is a
// trigger, to every enabled behaviour of both colliders' objects (and of their bodies' objects, when a
// collider sits on a child of its body). Collision2D::gameObject is the other side's body object (its
// collider's object for a static collider). An end caused outside the step (deactivation, a type
// switch, a trigger switch) waits for the next step's delivery; nothing is delivered to, or about,
// an object that has been destroyed. A begin reaches its two sides only while both colliders are still
// enabled on live objects: one that an earlier contact of the same delivery switched off, deactivated
// or destroyed begins nothing (and its end is not reported either).
// A contact needs a dynamic body on one side: kinematic bodies touch neither static colliders nor
// each other, overlaps included. Objects moved by code that must touch walls or trigger zones are
// dynamic bodies (gravityScale 0 if they should not fall) whose transforms code moves.
// Nothing ever sleeps.
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

class b2World;

namespace engine {

class PhysicsSubsystem final : public Subsystem {
 public:
  void FixedStep() override;
};

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr Vec2 kDefaultGravity{0, -9.81f};

  // Adds the physics subsystem to the runtime (once; repeated calls do nothing). The app calls it at
  // start-up; tests call it in SetUp and Uninstall in TearDown.
  static void Install();
  static void Uninstall();
  static bool installed();

  // One fixed step. The subsystem calls it; benchmarks may call it directly. Not from a contact handler.
  static void Step();

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);

  // Global, symmetric, in force from the next step on, also for pairs already touching: those end
  // (exit events after that step) or begin again at once.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Tests: forgets every body, contact and queued event, clears the matrix, restores gravity.
  // Components still alive get new bodies at the next step.
  static void Reset();
  // Box2D keeps more than its bodies: proxy ids handed out again in the order they were freed (which
  // decides the order contacts are found and solved in) and the last step's length. A run started
  // on a fresh world plays the same whatever ran before it in this process. Does nothing while any
  // body is in the world; bodies waiting for the next step are built into the new one.
  static void RenewIfEmpty();

  // Bodies in the world, disabled ones included.
  static std::size_t BodyCount();
  // Fixture pairs touching or overlapping right now.
  static std::size_t TouchingContactCount();
  // Contact events waiting for the next step's delivery.
  static std::size_t QueuedEventCount();

  // The Box2D world, owned by Physics2D and valid until Reset. For the benchmark only: game code
  // never touches Box2D.
  static b2World* World();
};

}  // namespace engine
