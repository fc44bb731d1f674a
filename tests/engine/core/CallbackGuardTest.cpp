// An exception escaping a behaviour's callback ends that call only: one error line names the object
// and the behaviour, and the frame and the game go on.
#include <stdexcept>
#include <string>

#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

using coretest::Recorder;
using engine::Callback;
using engine::GameObject;

namespace {

// Throws from the one callback it is told to, every time that callback runs.
class Faulty : public engine::BehaviourOf<Faulty> {
 public:
  explicit Faulty(Callback failIn) : failIn_(failIn) {}
  void Awake() override { Fail(Callback::Awake); }
  void OnEnable() override { Fail(Callback::OnEnable); }
  void Start() override { Fail(Callback::Start); }
  void Update() override { Fail(Callback::Update); }
  void FixedUpdate() override { Fail(Callback::FixedUpdate); }
  void LateUpdate() override { Fail(Callback::LateUpdate); }
  void OnDisable() override { Fail(Callback::OnDisable); }
  void OnDestroy() override { Fail(Callback::OnDestroy); }
  void OnApplicationQuit() override { Fail(Callback::OnApplicationQuit); }

  // Counts before it throws, so ticks holds the number of calls made, failed ones included.
  void Tick() {
    ++ticks;
    Fail(Callback::DelayedCall);
  }
  // The first step runs inside StartCoroutine and the second on resuming after 0.1 s, just before
  // the throw, so steps stops at 2.
  engine::Routine Steps() {
    ++steps;
    co_await engine::WaitForSeconds(0.1);
    ++steps;
    Fail(Callback::Coroutine);
    ++steps;  // never reached: the sequence ends at the throw
  }
  // Pairs the text "Tick" with the member function, which is what lets InvokeRepeating and
  // IsInvoking be given a name.
  engine::MethodTable Methods() const override {
    static constexpr engine::MethodEntry kMethods[] = {engine::Bind<&Faulty::Tick>("Tick")};
    return kMethods;
  }

  int ticks = 0;
  int steps = 0;

 private:
  // Does nothing unless the running callback is the chosen one, so each Faulty has a single point
  // of failure. The tests search the log for the word "broken" that opens the message.
  void Fail(Callback here) const {
    if (here == failIn_) throw std::runtime_error(std::string("broken ") + engine::CallbackName(here));
  }
  Callback failIn_;
};

// The comparison yields 0 or 1, so the sum is the number of error lines; other levels add nothing.
int ErrorLines(const engine::Log::Capture& log) {
  int n = 0;
  for (const engine::LogLine& line : log.Lines()) n += line.level == engine::LogLevel::Error;
  return n;
}

// Gives an empty string when there is no error line, so a search for the expected text then fails
// the test instead of reading past the end.
std::string FirstError(const engine::Log::Capture& log) {
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error) return line.text;
  }
  return {};
}

class CallbackGuardTest : public coretest::CoreTest {};

}  // namespace

TEST_F(CallbackGuardTest, EachLifecycleCallbackFailsAloneAndIsLoggedOnce) {
  const Callback kinds[] = {Callback::Awake,     Callback::OnEnable,    Callback::Start,
                            Callback::Update,    Callback::FixedUpdate, Callback::LateUpdate,
                            Callback::OnDisable, Callback::OnDestroy,   Callback::OnApplicationQuit};
  for (const Callback kind : kinds) {
    SCOPED_TRACE(engine::CallbackName(kind));
    // The fixture resets only around the whole test, so each kind needs its own reset here;
    // otherwise the Bystander and update counts of the previous kind would carry on. The capture
    // is also new for each round, which keeps the count of error lines per kind.
    engine::ResetEngine();
    engine::Log::Capture log;
    GameObject* faultyObject = GameObject::Create("Wobbly");
    faultyObject->AddComponent<Faulty>(kind);
    auto& after = faultyObject->AddComponent<Recorder>();  // on the same object, after the faulty one
    auto& elsewhere = GameObject::Create("Bystander")->AddComponent<Recorder>();
    Frames(5, 0.02);
    EXPECT_EQ(after.updates, 5) << "the frame went on past the failure, on the same object";
    // Two rounds off and on make OnEnable and OnDisable run repeatedly. With the first enabling,
    // OnEnable throws three times, yet a single line is expected below.
    faultyObject->SetActive(false);
    faultyObject->SetActive(true);
    faultyObject->SetActive(false);
    faultyObject->SetActive(true);
    // Quit comes while the faulty object still exists, so its OnApplicationQuit can run. Destroy
    // then needs the one frame after it to reach OnDestroy.
    engine::Runtime::Quit();
    GameObject::Destroy(faultyObject);
    Frames(1);

    // Five frames before Quit and one after: the untouched object missed none of them, whichever
    // callback failed.
    EXPECT_EQ(elsewhere.updates, 6);
    ASSERT_EQ(ErrorLines(log), 1) << "one line however often it failed";
    const std::string line = FirstError(log);
    EXPECT_NE(line.find(std::string(engine::CallbackName(kind)) + " of Faulty on 'Wobbly' failed: broken "),
              std::string::npos)
        << line;
  }
}

TEST_F(CallbackGuardTest, ARepeatingCallThatThrowsKeepsItsRhythm) {
  engine::Log::Capture log;
  auto& f = GameObject::Create("Clock")->AddComponent<Faulty>(Callback::DelayedCall);
  f.InvokeRepeating("Tick", 0.1, 0.1);
  RunFor(1.0);
  // First call at 0.1 s, then one every 0.1 s, makes ten in 1.0 s. As every one of them throws, a
  // count of ten and a call still pending show that a failure does not cancel the repeat.
  EXPECT_EQ(f.ticks, 10);
  EXPECT_TRUE(f.IsInvoking("Tick"));
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstError(log).find("a delayed call of Faulty on 'Clock' failed: broken"), std::string::npos)
      << FirstError(log);
}

TEST_F(CallbackGuardTest, ASequenceThatThrowsEndsThereAndIsFreed) {
  engine::Log::Capture log;
  auto& f = GameObject::Create("Seq")->AddComponent<Faulty>(Callback::Coroutine);
  f.StartCoroutine(f.Steps());
  EXPECT_EQ(f.steps, 1);
  RunFor(0.5);
  EXPECT_EQ(f.steps, 2);
  // The throw ends the sequence, so the scheduler must no longer hold it, although its object and
  // behaviour live on.
  EXPECT_EQ(engine::Scheduler::RunningRoutines(), 0u);
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_NE(FirstError(log).find("a timed sequence of Faulty on 'Seq' failed: broken"), std::string::npos)
      << FirstError(log);
}

TEST_F(CallbackGuardTest, ACopyStartsWithACleanRecordAndLogsItsOwnFailure) {
  engine::Log::Capture log;
  GameObject* original = GameObject::Create("Original");
  original->AddComponent<Faulty>(Callback::Update);
  Frames(2);
  GameObject::Instantiate(*original, nullptr);
  Frames(2);
  // The original fails in four frames and its copy in two, but each logs once, giving 2. Had the
  // copy taken over the note that its original had already failed, the count would stay at 1.
  EXPECT_EQ(ErrorLines(log), 2);
}
