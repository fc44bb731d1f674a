// Drawing between physics steps: 50 Hz steps under 60 Hz frames.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/DrawInterpolation.h"

using engine::DrawInterpolation;
using engine::Physics2D;
using namespace physicstest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class PhysicsDrawInterpolation : public PhysicsTest {
 protected:
  // With gravity off, a body keeps the velocity it is given, so its expected x is simply speed
  // times time.
  void SetUp() override {
    PhysicsTest::SetUp();
    Physics2D::SetGravity({0, 0});
  }
  static float DrawnX(const GameObject& o) {
    // Prepare runs before every reading, so a transform changed by the test since the last frame
    // is taken into account.
    DrawInterpolation::Prepare();
    return DrawInterpolation::Position(o.transform()).x;
  }
  static GameObject* Mover(float speed) {
    GameObject* ball = Ball({0, 0});
    Body(ball).SetVelocity({speed, 0});
    return ball;
  }
};

TEST_F(PhysicsDrawInterpolation, ABodyIsDrawnMovingEvenlyWhileItsTransformMovesInSteps) {
  constexpr float kSpeed = 6;
  GameObject* ball = Mover(kSpeed);
  // Two frames add up to about 0.033 s, more than one 0.02 s step, so the body has moved before
  // the first drawn position is noted.
  engine::Runtime::Frame(kFrame);
  engine::Runtime::Frame(kFrame);
  float lastDrawn = DrawnX(*ball);
  int stillFrames = 0;
  for (int frame = 0; frame < 30; ++frame) {
    const float before = ball->transform().position().x;
    engine::Runtime::Frame(kFrame);
    const float x = ball->transform().position().x;
    stillFrames += x == before;
    // The simulation is untouched: the transform is where whole steps put it.
    const float steps = x / (kSpeed * 0.02f);
    // One step moves the body 6 * 0.02 = 0.12, so x divided by that must be a whole number.
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "frame " << frame;
    const float drawn = DrawnX(*ball);
    // Each frame draws 6 / 60 = 0.1 further on, although the transform itself moves by 0.12 or not
    // at all.
    EXPECT_NEAR(drawn - lastDrawn, static_cast<double>(kSpeed) * kFrame, 1e-3f) << "frame " << frame;
    EXPECT_LE(drawn, x + 1e-4f) << "drawn between the last two steps";
    EXPECT_GE(drawn, x - kSpeed * 0.02f - 1e-4f);
    lastDrawn = drawn;
  }
  // Thirty frames last 0.5 s and hold 25 steps, which leaves five frames without one.
  EXPECT_EQ(stillFrames, 5) << "every sixth frame runs no step";
}

TEST_F(PhysicsDrawInterpolation, WhatCodeMovedIsDrawnWhereCodePutIt) {
  GameObject* ball = Mover(6);
  GameObject* child = GameObject::Create("Trail", &ball->transform());
  child->transform().SetLocalPosition({0.5f, 0, 0});
  for (int i = 0; i < 4; ++i) engine::Runtime::Frame(kFrame);
  EXPECT_NEAR(DrawnX(*child) - DrawnX(*ball), 0.5f, 1e-5f) << "a child is drawn with its body";
  // Four frames make about 0.067 s, or three steps and a third: the transform is at 0.36, while
  // the drawn x lies a third of the way from 0.24 to it, at 0.28.
  EXPECT_LT(DrawnX(*ball), ball->transform().position().x) << "between steps";

  ball->transform().SetPosition({-3, 0, 0});  // a teleport between steps
  EXPECT_FLOAT_EQ(DrawnX(*ball), -3);
  EXPECT_FLOAT_EQ(DrawnX(*child), -2.5f);
  engine::Runtime::Frame(kFrame);
  engine::Runtime::Frame(kFrame);
  EXPECT_GE(DrawnX(*ball), -3) << "the next steps start from the new place, not from the old";
  // Two frames plus the time left over come to at most 0.04 s, two steps, so the ball cannot be
  // drawn 0.24 or more past -3.
  EXPECT_LT(DrawnX(*ball), -3 + 6 * 0.04f);

  // Switched off and on again elsewhere: drawn from where it comes back.
  ball->SetActive(false);
  // Moved while inactive, so a pose remembered from before would show up as a drawn x below 4.
  ball->transform().SetPosition({4, 0, 0});
  ball->SetActive(true);
  engine::Runtime::Frame(kFrame);
  EXPECT_GE(DrawnX(*ball), 4);
  EXPECT_LT(DrawnX(*ball), 4 + 6 * 0.04f);

  GameObject* still = GameObject::Create("Post");
  still->transform().SetPosition({1, 2, 0});
  EXPECT_FLOAT_EQ(DrawnX(*still), 1) << "an object with no body is drawn at its transform";
}

}  // namespace
