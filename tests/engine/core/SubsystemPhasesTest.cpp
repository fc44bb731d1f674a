// Each phase of the frame calls only the subsystems that have its hook, in the order they were
// added. These cases pin that order and what an add or a remove during a phase does: one added
// waits for the next phase, one removed is never called again, and the others keep their turn.
#include <functional>

#include "CoreFixture.h"

using engine::Runtime;
using engine::Subsystem;

namespace {

constexpr double kOneStep = 0.02;  // one fixed step a frame

// Journals every phase as "label:Phase" and runs the matching `during` inside it.
class Full : public Subsystem {
 public:
  Full(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  ~Full() override { Runtime::RemoveSubsystem(this); }
  void BeginFrame() override { Note("Begin", duringBegin); }
  void FixedStep() override { Note("Fixed", duringFixed); }
  void EndFrame() override { Note("End", duringEnd); }
  void AfterFrame() override { Note("After", duringAfter); }
  std::function<void()> duringBegin, duringFixed, duringEnd, duringAfter;

 private:
  void Note(const char* phase, const std::function<void()>& during) {
    journal_->push_back(label_ + ":" + phase);
    if (during) during();
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

// Has only the last phase's hook.
class AfterOnly : public Subsystem {
 public:
  AfterOnly(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  ~AfterOnly() override { Runtime::RemoveSubsystem(this); }
  void AfterFrame() override { journal_->push_back(label_ + ":After"); }

 private:
  std::vector<std::string>* journal_;
  std::string label_;
};

using Journal = std::vector<std::string>;

class SubsystemPhases : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Runtime::AddSubsystem(&a);
    Runtime::AddSubsystem(&b);
    Runtime::AddSubsystem(&c);
  }
  Full a{&j, "a"};
  AfterOnly b{&j, "b"};
  Full c{&j, "c"};
};

TEST_F(SubsystemPhases, EachPhaseCallsItsHooksInTheOrderAdded) {
  std::size_t before[4];
  const Subsystem::Hook phases[4] = {Subsystem::kBeginFrame, Subsystem::kFixedStep, Subsystem::kEndFrame,
                                     Subsystem::kAfterFrame};
  for (int i = 0; i < 4; ++i) before[i] = Runtime::SubsystemsCalledIn(phases[i]);
  const Journal frame = {"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "a:End",
                         "c:End",   "a:After", "b:After", "c:After"};
  for (int n = 0; n < 3; ++n) {
    j.clear();
    Frames(1, kOneStep);
    EXPECT_EQ(j, frame) << "frame " << n;
  }
  // b's empty defaults ran once, and the phases no longer call them; an unused default is dropped
  // from its phase even while others of its subsystem are kept.
  EXPECT_EQ(Runtime::SubsystemsCalledIn(Subsystem::kBeginFrame), before[0] - 1);
  EXPECT_EQ(Runtime::SubsystemsCalledIn(Subsystem::kFixedStep), before[1] - 1);
  EXPECT_EQ(Runtime::SubsystemsCalledIn(Subsystem::kEndFrame), before[2] - 1);
  EXPECT_EQ(Runtime::SubsystemsCalledIn(Subsystem::kAfterFrame), before[3]);

  // Taken out and put back, a subsystem goes last in every phase it has, and only in those.
  Runtime::RemoveSubsystem(&b);
  Runtime::RemoveSubsystem(&a);
  Runtime::AddSubsystem(&b);
  Runtime::AddSubsystem(&a);
  j.clear();
  Frames(1, kOneStep);
  EXPECT_EQ(j, (Journal{"c:Begin", "a:Begin", "c:Fixed", "a:Fixed", "c:End", "a:End", "c:After", "b:After",
                        "a:After"}));
  EXPECT_EQ(Runtime::SubsystemsCalledIn(Subsystem::kBeginFrame), before[0] - 1);
  EXPECT_EQ(Runtime::SubsystemsCalledIn(Subsystem::kAfterFrame), before[3]);
}

TEST_F(SubsystemPhases, OneAddedDuringAPhaseJoinsFromTheNextPhase) {
  Full d{&j, "d"};
  AfterOnly e{&j, "e"};
  a.duringBegin = [&] {
    Runtime::AddSubsystem(&d);
    a.duringBegin = nullptr;
  };
  c.duringAfter = [&] {
    Runtime::AddSubsystem(&e);
    c.duringAfter = nullptr;
  };
  Frames(1, kOneStep);
  EXPECT_EQ(j, (Journal{"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "d:Fixed", "a:End", "c:End", "d:End",
                        "a:After", "b:After", "c:After", "d:After"}));
  j.clear();
  Frames(1, kOneStep);
  EXPECT_EQ(j, (Journal{"a:Begin", "c:Begin", "d:Begin", "a:Fixed", "c:Fixed", "d:Fixed", "a:End", "c:End",
                        "d:End", "a:After", "b:After", "c:After", "d:After", "e:After"}));
}

TEST_F(SubsystemPhases, OneRemovedIsNotCalledAgainAndTheOthersKeepTheirTurn) {
  struct Case {
    const char* what;
    std::function<void()> Full::*hook;
    Full* by;
    Subsystem* removed;
    Journal frame;
  };
  // Each case removes once, in the first frame; the second frame shows what is left.
  const std::vector<Case> cases = {
      {"a removes itself in its Begin",
       &Full::duringBegin,
       &a,
       &a,
       {"a:Begin", "c:Begin", "c:Fixed", "c:End", "b:After", "c:After"}},
      {"a removes c, ahead of it, in End",
       &Full::duringEnd,
       &a,
       &c,
       {"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "a:End", "a:After", "b:After"}},
      {"c removes a, behind it, in Fixed",
       &Full::duringFixed,
       &c,
       &a,
       {"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "c:End", "b:After", "c:After"}},
      {"a removes b in After, just ahead",
       &Full::duringAfter,
       &a,
       &b,
       {"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "a:End", "c:End", "a:After", "c:After"}},
      {"c removes itself in its After, last",
       &Full::duringAfter,
       &c,
       &c,
       {"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "a:End", "c:End", "a:After", "b:After", "c:After"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Runtime::RemoveSubsystem(&a);
    Runtime::RemoveSubsystem(&b);
    Runtime::RemoveSubsystem(&c);
    Runtime::AddSubsystem(&a);
    Runtime::AddSubsystem(&b);
    Runtime::AddSubsystem(&c);
    Subsystem* removed = k.removed;
    Full* by = k.by;
    auto hook = k.hook;
    (by->*hook) = [removed, by, hook] {
      Runtime::RemoveSubsystem(removed);
      (by->*hook) = nullptr;
    };
    j.clear();
    Frames(1, kOneStep);
    EXPECT_EQ(j, k.frame) << "the frame of the removal";
    // The next frame is the full one with the removed subsystem missing.
    const Journal full = {"a:Begin", "c:Begin", "a:Fixed", "c:Fixed", "a:End",
                          "c:End",   "a:After", "b:After", "c:After"};
    const char gone = removed == &a ? 'a' : removed == &b ? 'b' : 'c';
    Journal next;
    for (const std::string& line : full) {
      if (line[0] != gone) next.push_back(line);
    }
    j.clear();
    Frames(1, kOneStep);
    EXPECT_EQ(j, next) << "the frame after";
  }
}

}  // namespace
