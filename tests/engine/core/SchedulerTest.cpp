#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "support/Misuse.h"

using engine::GameObject;
using engine::Time;

namespace {

class Ticker : public engine::BehaviourOf<Ticker> {
 public:
  std::vector<double> ticks;
  std::vector<double> once;
  void Tick() { ticks.push_back(Time::time()); }
  void Once() { once.push_back(Time::time()); }
  void CancelSelf() { CancelInvoke("Tick"); }
  void Chain() { Invoke("Once", 0.5); }
  engine::MethodTable Methods() const override {
    static constexpr engine::MethodEntry m[] = {
        engine::Bind<&Ticker::Tick>("Tick"), engine::Bind<&Ticker::Once>("Once"),
        engine::Bind<&Ticker::CancelSelf>("CancelSelf"), engine::Bind<&Ticker::Chain>("Chain")};
    return m;
  }
};

}  // namespace

class SchedulerTest : public coretest::CoreTest {
 protected:
  Ticker& MakeTicker() { return GameObject::Create("t")->AddComponent<Ticker>(); }
};

TEST_F(SchedulerTest, DelayedCallRunsOnceAfterItsDelayInScaledTime) {
  Ticker& t = MakeTicker();
  t.Invoke("Once", 0.5);
  RunFor(0.49);
  EXPECT_TRUE(t.once.empty());
  EXPECT_TRUE(t.IsInvoking("Once"));
  RunFor(0.05);
  ASSERT_EQ(t.once.size(), 1u);
  EXPECT_FALSE(t.IsInvoking("Once"));
  RunFor(1);
  EXPECT_EQ(t.once.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingCallKeepsExactTimeAndStandsStillAtScaleZero) {
  Ticker& t = MakeTicker();
  t.InvokeRepeating("Tick", 1, 1);
  RunFor(3.01);
  EXPECT_EQ(t.ticks.size(), 3u);
  Time::SetTimeScale(0);
  RunFor(10);
  EXPECT_EQ(t.ticks.size(), 3u);
  Time::SetTimeScale(1);
  RunFor(45);
  ASSERT_EQ(t.ticks.size(), 48u);
  EXPECT_NEAR(t.ticks.back(), 48.0, 1.0 / 60 + 1e-9);
}

// Frames with nothing due skip the calls; none of these may make a due call wait.
TEST_F(SchedulerTest, EachCallRunsAtItsOwnTimeWhateverIsScheduledAroundIt) {
  constexpr double kFrame = 1.0 / 60;
  Ticker& t = MakeTicker();
  t.Invoke("Tick", 10);  // the latest, scheduled first
  t.Invoke("Chain", 1);  // at 1 it asks for Once at 1.5, earlier than anything else then waiting
  t.Invoke("Once", 3);
  t.Invoke("Once", 0.2);  // cancelled with the others of its name below, then asked for again
  t.CancelInvoke("Once");
  t.Invoke("Once", 0.4);
  t.Invoke("Once", 3);
  RunFor(12);
  ASSERT_EQ(t.once.size(), 3u);
  EXPECT_NEAR(t.once[0], 0.4, kFrame);
  EXPECT_NEAR(t.once[1], 1.5, kFrame);
  EXPECT_NEAR(t.once[2], 3, kFrame);
  ASSERT_EQ(t.ticks.size(), 1u);
  EXPECT_NEAR(t.ticks[0], 10, kFrame);
  // Long after everything ran, a new call still comes at its time.
  t.Invoke("Once", 0.25);
  const double asked = Time::time();
  RunFor(1);
  ASSERT_EQ(t.once.size(), 4u);
  EXPECT_NEAR(t.once[3], asked + 0.25, kFrame);
}

TEST_F(SchedulerTest, FastRepeatsCatchUpWithinALongFrame) {
  Ticker& t = MakeTicker();
  t.InvokeRepeating("Tick", 0.01, 0.01);
  engine::Runtime::Frame(0.1);
  EXPECT_EQ(t.ticks.size(), 10u);
}

TEST_F(SchedulerTest, CallsRunWhileDisabledOrInactiveAndEndWhenCancelledOrDestroyed) {
  Ticker& t = MakeTicker();
  t.InvokeRepeating("Tick", 0.1, 0.1);
  t.SetEnabled(false);
  RunFor(0.35);
  EXPECT_EQ(t.ticks.size(), 3u);
  t.gameObject().SetActive(false);
  RunFor(0.2);
  EXPECT_EQ(t.ticks.size(), 5u);
  t.CancelInvoke("Tick");
  RunFor(0.5);
  EXPECT_EQ(t.ticks.size(), 5u);

  Ticker& u = MakeTicker();
  u.InvokeRepeating("Tick", 0.1, 0.1);
  u.Invoke("Once", 0.3);
  GameObject::Destroy(&u.gameObject());
  RunFor(1);  // would crash under the sanitizers if a call reached the freed behaviour
  EXPECT_EQ(engine::Scheduler::PendingCalls(), 0u);
}

TEST_F(SchedulerTest, CancelAllOnlyTouchesThatBehaviour) {
  Ticker& a = MakeTicker();
  Ticker& b = MakeTicker();
  a.InvokeRepeating("Tick", 0.1, 0.1);
  a.Invoke("Once", 0.1);
  b.InvokeRepeating("Tick", 0.1, 0.1);
  a.CancelInvoke();
  RunFor(0.25);
  EXPECT_TRUE(a.ticks.empty());
  EXPECT_TRUE(a.once.empty());
  EXPECT_EQ(b.ticks.size(), 2u);
}

TEST_F(SchedulerTest, ACallMayCancelItselfWhileRunning) {
  Ticker& t = MakeTicker();
  t.InvokeRepeating("Tick", 0.1, 0.1);
  t.Invoke("CancelSelf", 0.25);
  RunFor(1);
  EXPECT_EQ(t.ticks.size(), 2u);
}

TEST_F(SchedulerTest, UnknownMethodNameIsAnErrorLine) {
  engine::Log::Capture cap;
  engine::testing::ExpectMisuse misuse;
  Ticker& t = MakeTicker();
  t.Invoke("NoSuchThing", 0.1);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_FALSE(t.IsInvoking());
  // Where the checks are on, the same words name the misuse and the way to mend it.
  EXPECT_EQ(misuse.count(), engine::kMisuseChecked ? 1 : 0);
  if (engine::kMisuseChecked) {
    EXPECT_NE(misuse.last().find("NoSuchThing"), std::string::npos) << misuse.last();
    EXPECT_NE(misuse.last().find("method table"), std::string::npos) << misuse.last();
  }
}
