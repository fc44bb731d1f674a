// The frame's loops walk lists of the live behaviours that have each callback. These cases pin that
// the lists keep the attach order and the in-frame rules of a walk over every behaviour: a behaviour
// switched on ahead of the loop runs this frame, one behind it waits, one switched off ahead of it
// is skipped, and one made during the loop waits for its Start.
#include <functional>
#include <map>

#include "CoreFixture.h"

using engine::GameObject;
using engine::Runtime;

namespace {

// Journals its per-frame calls as "label:Call" and runs `during` inside its Update.
class Step : public engine::BehaviourOf<Step> {
 public:
  Step(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (duringStart) duringStart();
  }
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (duringFixed) duringFixed();
  }
  void Update() override {
    Note("Update");
    if (during) during();
  }
  void LateUpdate() override {
    Note("LateUpdate");
    if (duringLate) duringLate();
  }
  void OnDisable() override { Note("OnDisable"); }

  std::function<void()> during, duringFixed, duringStart, duringLate;

 private:
  void Note(const char* what) { journal_->push_back(label_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string label_;
};

// Has none of the per-frame callbacks.
class Inert : public engine::BehaviourOf<Inert> {
 public:
  void Awake() override { ++awakes; }
  int awakes = 0;
};

// Has work only when given some; idle, it leaves the Update loop until the next Give.
class Waiter : public engine::BehaviourOf<Waiter> {
 public:
  explicit Waiter(std::vector<std::string>* journal) : journal_(journal) {}
  void Give() {
    work = true;
    WakeUpdates();
  }
  void Update() override {
    ++visits;
    if (!work) {
      RestUpdates();
      return;
    }
    work = false;
    journal_->push_back("w:Update");
  }
  bool work = false;
  int visits = 0;

 private:
  std::vector<std::string>* journal_;
};

class RuntimeTest : public coretest::CoreTest {
 protected:
  // Objects a, b, c, d, attached in that order, each with a Step; one frame run so all have started.
  void MakeFour() {
    for (const char* label : {"a", "b", "c", "d"}) {
      GameObject* o = GameObject::Create(label);
      steps[label] = &o->AddComponent<Step>(&j, label);
    }
    Frames(1);
    j.clear();
  }
  // The journal without FixedUpdate, whose steps fall between frames of 1/60 s.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (const std::string& line : j) {
      if (!line.ends_with(":FixedUpdate")) out.push_back(line);
    }
    return out;
  }
  // The Update calls of the journal, as labels.
  std::string Updates() const {
    std::string out;
    for (const std::string& line : j) {
      if (line.ends_with(":Update")) out += line.substr(0, line.find(':'));
    }
    return out;
  }
  std::map<std::string, Step*> steps;
  Waiter* waiter = nullptr;
  std::vector<std::string> others;  // a journal kept apart from j; outlives TearDown
};

TEST_F(RuntimeTest, SwitchingDuringAnUpdateFollowsTheAttachOrder) {
  struct Switch {
    const char* who;
    bool on;
  };
  struct Case {
    const char* name;
    const char* offBefore;  // switched off before the frame (and a frame run, so the lists drop it)
    const char* actor;      // whose Update switches
    std::vector<Switch> switches;
    const char* thisFrame;
    const char* nextFrame;
  };
  const std::vector<Case> cases = {
      {"off and on again ahead keeps its place", "", "a", {{"c", false}, {"c", true}}, "abcd", "abcd"},
      {"off and on again behind keeps its place", "", "c", {{"a", false}, {"a", true}}, "abcd", "abcd"},
      {"off, on and off again ahead is skipped",
       "",
       "a",
       {{"c", false}, {"c", true}, {"c", false}},
       "abd",
       "abd"},
      {"switched off ahead is skipped", "", "b", {{"c", false}}, "abd", "abd"},
      {"switched off itself runs to its end", "", "b", {{"b", false}}, "abcd", "acd"},
      {"switched on ahead runs this frame", "b", "a", {{"b", true}}, "abcd", "abcd"},
      {"switched on behind waits a frame", "a", "c", {{"a", true}}, "bcd", "abcd"},
      {"switched on behind and ahead", "ad", "b", {{"a", true}, {"d", true}}, "bcd", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    steps.clear();
    MakeFour();
    for (const char* p = c.offBefore; *p; ++p) steps[std::string(1, *p)]->SetEnabled(false);
    Frames(1);
    j.clear();
    bool fired = false;
    steps[c.actor]->during = [&] {
      if (fired) return;
      fired = true;
      for (const Switch& s : c.switches) steps[s.who]->SetEnabled(s.on);
    };
    Frames(1);
    EXPECT_EQ(Updates(), c.thisFrame);
    j.clear();
    Frames(1);
    EXPECT_EQ(Updates(), c.nextFrame);
  }
}

// A behaviour at rest is called in exactly the frames where it has work, at its place in the order,
// as if it had been called every frame; the frames between cost it nothing.
TEST_F(RuntimeTest, ABehaviourAtRestIsCalledAgainInTheFramesItHasWorkIn) {
  struct Case {
    const char* name;
    bool justRested;  // it leaves the loop in the very frame it is given work, rather than frames before
    const char*
        waker;  // whose callback gives the work: a's Update, d's Update, a's FixedUpdate, a's LateUpdate
    const char* thisFrame;
    const char* nextFrame;
  };
  const std::vector<Case> cases = {
      {"woken ahead of it in the Update loop", false, "a", "abwd", "abd"},
      {"woken behind it in the Update loop", false, "d", "abd", "abwd"},
      {"woken in a fixed step", false, "fixed", "abwd", "abd"},
      {"woken after the Update loop", false, "late", "abd", "abwd"},
      {"resting and woken behind it in one frame", true, "d", "abd", "abwd"},
      {"resting and woken ahead of it in one frame", true, "a", "abwd", "abd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    steps.clear();
    constexpr double kStepFrame = 0.02;  // a fixed step in every frame
    for (const char* label : {"a", "b", "w", "d"}) {
      GameObject* o = GameObject::Create(label);
      if (*label == 'w') {
        waiter = &o->AddComponent<Waiter>(&j);
      } else {
        steps[label] = &o->AddComponent<Step>(&j, label);
      }
    }
    Frames(c.justRested ? 1 : 3, kStepFrame);
    const int visits = waiter->visits;
    if (!c.justRested) {
      Frames(5, kStepFrame);
      EXPECT_EQ(waiter->visits, visits) << "at rest it is not called";
    }
    j.clear();
    bool given = false;
    const auto give = [&] {
      if (!given) waiter->Give();
      given = true;
    };
    const std::string waker = c.waker;
    if (waker == "fixed") steps["a"]->duringFixed = give;
    if (waker == "late") steps["a"]->duringLate = give;
    if (waker == "a" || waker == "d") steps[waker]->during = give;
    Frames(1, kStepFrame);
    EXPECT_EQ(Updates(), c.thisFrame);
    j.clear();
    Frames(1, kStepFrame);
    EXPECT_EQ(Updates(), c.nextFrame);
    j.clear();
    Frames(3, kStepFrame);
    EXPECT_EQ(Updates(), "abdabdabd") << "no work, no call";
  }
}

TEST_F(RuntimeTest, ParentDeactivatedWhileAChildUpdates) {
  GameObject* parent = GameObject::Create("parent");
  Step* kids[3];
  for (int i = 0; i < 3; ++i) {
    const std::string label = "k" + std::to_string(i);
    kids[i] = &GameObject::Create(label, &parent->transform())->AddComponent<Step>(&j, label);
  }
  GameObject::Create("after")->AddComponent<Step>(&j, "z");
  Frames(1);
  j.clear();
  kids[0]->during = [&] { parent->SetActive(false); };
  Frames(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"k0:Update", "k0:OnDisable", "k1:OnDisable", "k2:OnDisable",
                                               "z:Update", "z:LateUpdate"}));
  kids[0]->during = nullptr;
  j.clear();
  Frames(1);
  EXPECT_EQ(Updates(), "z");
  parent->SetActive(true);
  j.clear();
  Frames(1);
  EXPECT_EQ(Updates(), "k0k1k2z") << "back in their own order, ahead of the object made after them";
}

TEST_F(RuntimeTest, AnObjectMadeDuringTheFrameWaitsForItsStart) {
  // Frames of one physics step each, so FixedUpdate runs every frame.
  const double dt = engine::Time::kFixedDeltaTime;
  const std::vector<std::string> started = {"n:Start", "n:Update", "n:LateUpdate"};
  struct Case {
    const char* during;
    std::vector<std::string> thisFrame;  // the new object's calls in the frame it is made
    std::vector<std::string> nextFrame;
  };
  const std::vector<Case> cases = {
      {"FixedUpdate",
       {"n:Awake", "n:OnEnable", "n:Start", "n:Update", "n:LateUpdate"},
       {"n:FixedUpdate", "n:Update", "n:LateUpdate"}},
      // The fixed step comes before the frame's Starts: a behaviour's first frame has no FixedUpdate.
      {"Start", {"n:Awake", "n:OnEnable"}, started},
      {"Update", {"n:Awake", "n:OnEnable"}, started},
      {"LateUpdate", {"n:Awake", "n:OnEnable"}, started},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.during);
    Runtime::Reset();
    Step& maker = GameObject::Create("maker")->AddComponent<Step>(&others, "m");
    const std::string during = c.during;
    if (during != "Start") Frames(1, dt);  // the maker has started
    bool made = false;
    std::function<void()> make = [&] {
      if (made) return;
      made = true;
      GameObject::Create("new")->AddComponent<Step>(&j, "n");
    };
    if (during == "FixedUpdate") maker.duringFixed = make;
    if (during == "Start") maker.duringStart = make;
    if (during == "Update") maker.during = make;
    if (during == "LateUpdate") maker.duringLate = make;
    j.clear();
    Frames(1, dt);
    EXPECT_EQ(j, c.thisFrame);
    j.clear();
    Frames(1, dt);
    EXPECT_EQ(j, c.nextFrame);
  }
}

TEST_F(RuntimeTest, ABehaviourFreedAheadOfTheLoopIsSkipped) {
  MakeFour();
  steps["a"]->during = [&] { GameObject::DestroyImmediate(&steps["c"]->gameObject()); };
  Frames(1);
  EXPECT_EQ(Updates(), "abd");
  steps["a"]->during = nullptr;
  j.clear();
  Frames(1);
  EXPECT_EQ(Updates(), "abd");
}

TEST_F(RuntimeTest, TheLoopsHoldOnlyBehavioursThatCanAct) {
  for (int i = 0; i < 200; ++i) GameObject::Create("inert")->AddComponent<Inert>();
  std::vector<GameObject*> parked;
  for (int i = 0; i < 100; ++i) {
    parked.push_back(GameObject::Create("parked"));
    parked.back()->AddComponent<Step>(&j, "p");
  }
  GameObject::Create("live")->AddComponent<Step>(&j, "live");
  Frames(1);
  for (GameObject* o : parked) o->SetActive(false);
  Frames(2);
  // The live Step in the fixed, update and late lists; nothing else.
  EXPECT_EQ(Runtime::ListedCount(), 3u);
  for (GameObject* o : parked) o->SetActive(true);
  Frames(1);
  EXPECT_EQ(Runtime::ListedCount(), 3u * 101);
  j.clear();
  Frames(1);
  EXPECT_EQ(Updates().size(), std::string("live").size() + 100) << "every parked one back, once";
}

TEST_F(RuntimeTest, QuitHooksRunInAttachOrderAndSkipTheFreed) {
  struct Quitter : engine::BehaviourOf<Quitter> {
    Quitter(std::vector<std::string>* to, std::string name) : journal(to), label(std::move(name)) {}
    void OnApplicationQuit() override {
      journal->push_back(label);
      if (onQuit) onQuit();
    }
    std::vector<std::string>* journal;
    std::string label;
    std::function<void()> onQuit;
  };
  GameObject* first = GameObject::Create("first");
  auto& q1 = first->AddComponent<Quitter>(&j, "1");
  GameObject* second = GameObject::Create("second");
  second->AddComponent<Quitter>(&j, "2");
  first->AddComponent<Quitter>(&j, "3");
  q1.onQuit = [&] { GameObject::DestroyImmediate(second); };
  Frames(1);
  Runtime::Quit();
  EXPECT_EQ(j, (std::vector<std::string>{"1", "3"}));
}

}  // namespace
