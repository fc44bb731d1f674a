/*
 * Pins down which lifecycle calls a behaviour gets, in what order and how often, as its object is
 * created, switched, reparented and destroyed. Where order matters, a Recorder writes to the
 * fixture's journal j, which is compared with the expected list. Creation and switching act at
 * once, while Start, updates and destruction need a frame, so the calls to Frames() decide what
 * may be in the journal at each check. The last tests watch handles instead, before and after the
 * frame that frees their object.
 */
#include "CoreFixture.h"

using coretest::Recorder;
using engine::GameObject;

class LifecycleTest : public coretest::CoreTest {};

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
  GameObject* o = GameObject::Create("o");
  auto& r = o->AddComponent<Recorder>(&j);
  r.logUpdates = true;
  // No frame has run yet: Awake and OnEnable happen inside AddComponent because the object is
  // active, and Start waits for the first frame.
  EXPECT_EQ(j, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  Frames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update"}));
  j.clear();
  o->SetActive(false);
  o->SetActive(true);
  GameObject::Destroy(o);
  EXPECT_EQ(j, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}))
      << "destruction waits for the frame's end";
  Frames(1);
  // The doomed object still gets its Update in this last frame; OnDisable and OnDestroy follow it.
  // Start is absent because it ran before and switching off and on does not repeat it.
  EXPECT_EQ(
      j, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:Update", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheObjectToBeActiveAndRunsOnce) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->AddComponent<Recorder>(&j);
  EXPECT_TRUE(j.empty());
  // The child's own flag stays true; it is the parent that holds it back, and with it the Awake of
  // its behaviour.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  parent->SetActive(false);
  parent->SetActive(true);
  // The first activation brings Awake and OnEnable, the second only OnEnable. No Start appears, as
  // no frame is run.
  EXPECT_EQ(j, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesButItsObjectStays) {
  GameObject* o = GameObject::Create("o");
  auto& r = o->AddComponent<Recorder>(&j);
  Frames(1);
  r.SetEnabled(false);
  Frames(3);
  EXPECT_EQ(r.updates, 1);
  EXPECT_TRUE(o->activeInHierarchy());
  r.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(r.updates, 2);
  // Updates are not journalled unless logUpdates is set, so OnEnable stays the last entry even
  // after a frame, which also shows that Start was not run again.
  EXPECT_EQ(j.back(), "r:OnEnable");
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenIfEnabledLate) {
  GameObject* o = GameObject::Create("o");
  auto& r = o->AddComponent<Recorder>(&j);
  // Switched off before any frame, so Start is still owed and must come with the first frame after
  // enabling, not be lost.
  r.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r:Start"), 0);
  r.SetEnabled(true);
  Frames(2);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r:Start"), 1);
  EXPECT_EQ(r.updates, 2);
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestor) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  GameObject* c = GameObject::Create("c", &b->transform());
  struct Case {
    bool a, b, c, expected;
  };
  // Every row sets all three flags, so nothing carries over from the row before. Rows two to four
  // each switch off one link of the chain, c itself included.
  const Case cases[] = {{true, true, true, true},
                        {false, true, true, false},
                        {true, false, true, false},
                        {true, true, false, false},
                        {false, false, false, false}};
  for (const Case& k : cases) {
    a->SetActive(k.a);
    b->SetActive(k.b);
    c->SetActive(k.c);
    EXPECT_EQ(c->activeInHierarchy(), k.expected) << k.a << k.b << k.c;
  }
}

TEST_F(LifecycleTest, MovingUnderAnInactiveParentDisables) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Recorder>(&j);
  // No SetActive call is made on o: losing its active ancestry is enough to send OnDisable, at
  // once and without a frame.
  o->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(j.back(), "r:OnDisable");
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneThroughItsHandle) {
  GameObject* o = GameObject::Create("o");
  GameObject* child = GameObject::Create("child", &o->transform());
  engine::Ref<GameObject> ref(o);
  engine::Ref<GameObject> childRef(child);
  engine::Ref<engine::Transform> tref(&child->transform());
  GameObject::Destroy(o);
  // Destroy has been called but the frame has not ended, so the handle still reads as alive.
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(tref);
  // A new object in the same slot is not mistaken for the old one.
  GameObject* again = GameObject::Create("again");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(engine::Ref<GameObject>(again));
}

// A component's handle follows its own object, copies' components included, and reads as gone while
// its object is being freed (its own destructor sees it so), not before.
TEST_F(LifecycleTest, AComponentsHandleFollowsItsOwnObject) {
  GameObject* original = GameObject::Create("original");
  GameObject* child = GameObject::Create("child", &original->transform());
  engine::Ref<Recorder> childRef(&child->AddComponent<Recorder>());
  GameObject* copy = GameObject::Instantiate(*original, nullptr);
  ASSERT_EQ(copy->transform().children().size(), 1u);
  engine::Ref<Recorder> copyRef(copy->transform().children()[0]->gameObject().GetComponent<Recorder>());
  ASSERT_TRUE(copyRef);
  EXPECT_NE(copyRef.get(), childRef.get());

  // Reports through pointers to the test's own variables, because the component no longer exists
  // when the results are checked.
  struct SeesItself : engine::BehaviourOf<SeesItself> {
    engine::Ref<SeesItself> self;
    bool* aliveAtDestroy = nullptr;
    bool* aliveWhenFreed = nullptr;
    void OnDestroy() override { *aliveAtDestroy = bool(self); }
    ~SeesItself() override { *aliveWhenFreed = bool(self); }
  };
  // Both start at the opposite of what is expected, so the checks pass only if OnDestroy and the
  // destructor really ran.
  bool atDestroy = false, whenFreed = true;
  auto& watcher = child->AddComponent<SeesItself>();
  watcher.self = &watcher;
  watcher.aliveAtDestroy = &atDestroy;
  watcher.aliveWhenFreed = &whenFreed;

  GameObject::Destroy(original);
  Frames(1);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(copyRef) << "the copy's component keeps its own object's identity";
  EXPECT_TRUE(atDestroy);
  EXPECT_FALSE(whenFreed);
  // Two objects were freed, original and child, so two new ones are made to give the child's old
  // slot a chance of being taken again.
  GameObject* reuser = GameObject::Create("reuser");
  reuser->AddComponent<Recorder>();
  GameObject::Create("another");
  EXPECT_FALSE(childRef) << "an object in the freed slot is not the old one";
}
