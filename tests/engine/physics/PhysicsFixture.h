#pragma once
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kBallLayer = 8;
constexpr int kFloorLayer = 10;

// Every test starts from an empty runtime and world, with physics installed.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::Physics2D::Install();
  }
  void TearDown() override {
    engine::ResetEngine();
    engine::Physics2D::Uninstall();
  }
  // Runs frames of 0.02 s until `n` physics steps have run. (The runtime accumulates the frame time
  // in float, so now and then a 0.02 s frame falls just short of a step.)
  static void Steps(int n) {
    for (int done = 0; done < n;) {
      engine::Runtime::Frame(engine::Time::kFixedDeltaTime);
      done += static_cast<int>(engine::Runtime::FixedStepsLastFrame());
    }
  }

  // A static box whose top face is at y = `top`.
  static GameObject* Floor(float top = 0, float width = 40, float thickness = 2, const char* name = "Floor") {
    GameObject* floor = GameObject::Create(name);
    floor->SetLayer(kFloorLayer);
    floor->transform().SetPosition({0, top - thickness / 2, 0});
    floor->AddComponent<engine::BoxCollider2D>(Vec2{width, thickness});
    return floor;
  }
  // A dynamic circle of mass 1.
  static GameObject* Ball(Vec2 at, float radius = 0.5f, const char* name = "Ball") {
    GameObject* ball = GameObject::Create(name);
    ball->SetLayer(kBallLayer);
    ball->transform().SetPosition({at.x, at.y, 0});
    ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::CircleCollider2D>(radius);
    return ball;
  }
  static float Y(GameObject* o) { return o->transform().position().y; }
  static engine::Rigidbody2D& Body(GameObject* o) { return *o->GetComponent<engine::Rigidbody2D>(); }
};

// Writes every contact event as "label:Kind:other object's name" and keeps the last one's details.
class ContactLog : public engine::BehaviourOf<ContactLog> {
 public:
  explicit ContactLog(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Note("CollisionEnter", c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter2D(const engine::Collision2D& c) override { Note("TriggerEnter", c); }
  void OnTriggerExit2D(const engine::Collision2D& c) override { Note("TriggerExit", c); }

  engine::Collision2D last;
  bool worldLockedInHandler = false;

 private:
  void Note(const char* what, const engine::Collision2D& c) {
    last = c;
    worldLockedInHandler = worldLockedInHandler || engine::Physics2D::World()->IsLocked();
    journal_->push_back(label_ + ":" + what + ":" + (c.gameObject ? c.gameObject->name() : "?"));
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

using Journal = std::vector<std::string>;

}  // namespace physicstest
