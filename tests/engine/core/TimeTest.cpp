/*
 * Drives frames of chosen real length and time scale, then reads back the frame's delta, the total
 * scaled time and the number of fixed steps.
 */
#include "CoreFixture.h"

using engine::Time;

class TimeTest : public coretest::CoreTest {};

TEST_F(TimeTest, DeltaTimeIsRealTimeTimesScaleCappedAtAThirdOfASecond) {
  struct Case {
    double real;
    float scale;
    double expected;
  };
  // The cap applies before the scale: 1 s is cut to 1/3 and then halved to 1/6, whereas capping
  // last would give 1/3. The unscaled delta stays uncut at 1 s.
  const Case cases[] = {{1.0 / 60, 1, 1.0 / 60},
                        {1.0 / 60, 0, 0},
                        {1.0 / 60, 2, 2.0 / 60},
                        {1.0, 1, 1.0 / 3},
                        {1.0, 0.5f, 1.0 / 6}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    engine::Runtime::Frame(c.real);
    EXPECT_NEAR(Time::deltaTime(), c.expected, 1e-6) << c.real << " x " << c.scale;
    EXPECT_NEAR(Time::unscaledDeltaTime(), c.real, 1e-9);
  }
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeAt50PerSecond) {
  struct Case {
    float scale;
    int frames;
    int expectedSteps;
  };
  // Steps are frames / 60 * scale * 50, so 120 frames at half scale give 50.
  const Case cases[] = {{1, 60, 50}, {0, 60, 0}, {2, 60, 100}, {0.5f, 120, 50}};
  for (const Case& c : cases) {
    // Starts the total time from zero again for each case.
    engine::ResetEngine();
    auto& r = engine::GameObject::Create("o")->AddComponent<coretest::Recorder>();
    Time::SetTimeScale(c.scale);
    Frames(c.frames);
    // The first frame has no started behaviours yet, so its steps (if any) are not counted.
    EXPECT_NEAR(r.fixedUpdates, c.expectedSteps, 1) << "scale " << c.scale;
    EXPECT_NEAR(Time::time(), c.frames / 60.0 * static_cast<double>(c.scale), 1e-6);
  }
}

TEST_F(TimeTest, InsideAFixedStepDeltaTimeIsTheStep) {
  struct Probe : engine::BehaviourOf<Probe> {
    float seen = -1;
    void FixedUpdate() override { seen = engine::Time::deltaTime(); }
  };
  auto& p = engine::GameObject::Create("o")->AddComponent<Probe>();
  // Five frames last about 0.083 s, enough for fixed steps of 0.02 s after the behaviour has
  // started.
  Frames(5);
  EXPECT_FLOAT_EQ(p.seen, 0.02f);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 60, 1e-6);
}
