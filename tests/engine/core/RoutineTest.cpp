/*
 * Checks when timed sequences run, wait and end. A Flasher notes each step it reaches, and the
 * tests advance time with RunFor() or Frames() and compare the notes. Sequences belong to their
 * object, so deactivating or destroying it must end them, which RunningRoutines() confirms by
 * falling to zero.
 */
#include "CoreFixture.h"
#include "engine/core/Scheduler.h"

using engine::GameObject;
using engine::Time;

namespace {

class Flasher : public engine::BehaviourOf<Flasher> {
 public:
  std::vector<std::string> steps;
  engine::Routine Flash(double wait) {
    // Time is noted in whole hundredths, rounded by the added 0.5: a step at 0.5 s reads "red@50".
    steps.push_back("red@" + std::to_string(static_cast<int>(Time::time() * 100 + 0.5)));
    co_await engine::WaitForSeconds(wait);
    steps.push_back("white@" + std::to_string(static_cast<int>(Time::time() * 100 + 0.5)));
  }
  engine::Routine HideSelfLater() {
    co_await engine::WaitForSeconds(0.1);
    gameObject().SetActive(false);  // stops this very sequence while it runs
    steps.push_back("after-hide");
    co_await engine::WaitForSeconds(0.1);
    steps.push_back("never");
  }
  engine::Routine Frames3() {
    for (int i = 0; i < 3; ++i) {
      steps.push_back("f" + std::to_string(Time::frameCount()));
      co_await engine::NextFrame();
    }
  }
};

}  // namespace

class RoutineTest : public coretest::CoreTest {
 protected:
  Flasher& Make() { return GameObject::Create("f")->AddComponent<Flasher>(); }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenResumesInScaledTime) {
  Frames(1);
  Flasher& f = Make();
  f.StartCoroutine(f.Flash(0.5));
  ASSERT_EQ(f.steps.size(), 1u);
  Time::SetTimeScale(0);
  // Two seconds of real frames pass but scaled time stands still, so the wait of 0.5 s makes no
  // progress.
  RunFor(2);
  EXPECT_EQ(f.steps.size(), 1u) << "frozen at time scale 0";
  Time::SetTimeScale(1);
  RunFor(0.51);
  ASSERT_EQ(f.steps.size(), 2u);
  EXPECT_EQ(engine::Scheduler::RunningRoutines(), 0u);
}

TEST_F(RoutineTest, TwoOverlappingSequencesEachFinish) {
  Flasher& f = Make();
  f.StartCoroutine(f.Flash(0.5));
  RunFor(0.2);
  f.StartCoroutine(f.Flash(0.5));
  // With 60 frames a second, 12 + 20 frames have passed: the first sequence is at about 0.53 s and
  // done, the second at 0.33 s and still waiting. That gives two reds and one white.
  RunFor(0.34);
  EXPECT_EQ(f.steps.size(), 3u);
  RunFor(0.2);
  EXPECT_EQ(f.steps.size(), 4u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedEvenFromInside) {
  Flasher& f = Make();
  f.StartCoroutine(f.Flash(0.5));
  f.gameObject().SetActive(false);
  // Switching the object back on does not revive the sequence; the second step stays out for good.
  f.gameObject().SetActive(true);
  RunFor(1);
  EXPECT_EQ(f.steps.size(), 1u);

  f.steps.clear();
  f.StartCoroutine(f.HideSelfLater());
  RunFor(1);
  EXPECT_EQ(f.steps, (std::vector<std::string>{"after-hide"})) << "runs to its next wait, then ends";
  EXPECT_EQ(engine::Scheduler::RunningRoutines(), 0u);
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDestroyedAndCannotStartOnAnInactiveObject) {
  Flasher& f = Make();
  f.StartCoroutine(f.Flash(0.5));
  GameObject::Destroy(&f.gameObject());
  RunFor(1);
  EXPECT_EQ(engine::Scheduler::RunningRoutines(), 0u);

  Flasher& g = Make();
  g.gameObject().SetActive(false);
  g.StartCoroutine(g.Flash(0.1));
  // Not even the step before the first wait ran: calling Flash() only makes the sequence, and
  // StartCoroutine refuses it here.
  EXPECT_TRUE(g.steps.empty());
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrame) {
  Flasher& f = Make();
  Frames(1);
  // The first note is written inside StartCoroutine, still under this frame number. The next two
  // frames add start + 1 and start + 2, and the third only ends the loop.
  const long long start = Time::frameCount();
  f.StartCoroutine(f.Frames3());
  Frames(3);
  EXPECT_EQ(f.steps, (std::vector<std::string>{"f" + std::to_string(start), "f" + std::to_string(start + 1),
                                               "f" + std::to_string(start + 2)}));
}
