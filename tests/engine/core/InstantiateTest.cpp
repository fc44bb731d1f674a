/*
 * Checks what a copy made by Instantiate shares with its original and what becomes its own. Each
 * test builds a small tree whose Holder points at parts of it, copies the tree, and compares the
 * copy's references with the copy's own children. Destroying one side and running a frame then
 * shows that the other does not depend on it.
 */
#include "CoreFixture.h"
#include "engine/core/Ref.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Has one field for each form a reference can take: object, transform, list element and component,
// beside a plain value. The awakes count tells whether the instance itself was woken.
class Holder : public engine::BehaviourOf<Holder> {
 public:
  int value = 0;
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  Ref<engine::Transform> insideTransform;
  std::vector<Ref<GameObject>> list;
  Ref<Holder> peer;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

}  // namespace

class InstantiateTest : public coretest::CoreTest {};

TEST_F(InstantiateTest, CopiesTheWholeSubtreeWithFieldsAndRepointsInnerReferences) {
  GameObject* world = GameObject::Create("world");
  GameObject* tpl = GameObject::Create("Ball");
  tpl->SetActive(false);  // templates wait inactive
  tpl->SetTag("Ball");
  tpl->SetLayer(8);
  GameObject* childA = GameObject::Create("A", &tpl->transform());
  GameObject* childB = GameObject::Create("B", &tpl->transform());
  childA->SetActive(false);
  childB->transform().SetLocalPosition({1, 2, 0});
  auto& h = tpl->AddComponent<Holder>();
  auto& hb = childB->AddComponent<Holder>();
  h.value = 7;
  // Four references (inside, insideTransform, list[0], peer) lead into the subtree and must be
  // repointed; outside and list[1] lead to world and must not. The list mixes both, so its
  // elements have to be judged one by one.
  h.inside = childA;
  h.outside = world;
  h.insideTransform = &childB->transform();
  h.list = {childA, world};
  h.peer = &hb;

  GameObject* copy = GameObject::Instantiate(*tpl, {3, 4, 0}, 0, &world->transform());
  EXPECT_TRUE(copy->activeSelf()) << "a copy of a template comes to life";
  EXPECT_EQ(copy->name(), "Ball");
  EXPECT_EQ(copy->tag(), "Ball");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->transform().parent(), &world->transform());
  EXPECT_FLOAT_EQ(copy->transform().position().x, 3);
  ASSERT_EQ(copy->transform().childCount(), 2);
  // Children keep their order in the copy, so index 0 answers to A and index 1 to B.
  GameObject& copyA = copy->transform().GetChild(0)->gameObject();
  GameObject& copyB = copy->transform().GetChild(1)->gameObject();
  EXPECT_FALSE(copyA.activeSelf()) << "inactive children stay inactive";
  EXPECT_FLOAT_EQ(copyB.transform().localPosition().y, 2);

  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_NE(ch, &h);
  EXPECT_EQ(ch->value, 7);
  EXPECT_EQ(ch->inside.get(), &copyA);
  EXPECT_EQ(ch->outside.get(), world) << "references outside the subtree stay";
  EXPECT_EQ(ch->insideTransform.get(), &copyB.transform());
  EXPECT_EQ(ch->list[0].get(), &copyA);
  EXPECT_EQ(ch->list[1].get(), world);
  EXPECT_EQ(ch->peer.get(), copyB.GetComponent<Holder>());
  // The template's count was 0 when it was copied, so the 1 comes from the copy's own Awake.
  EXPECT_EQ(ch->awakes, 1);
  EXPECT_EQ(h.awakes, 0) << "the inactive template never woke";
  EXPECT_EQ(h.inside.get(), childA) << "the original is untouched";
}

// A repointed reference belongs to the copy for good: it outlives the original and reads empty once
// its own target, the copy's part, is gone.
TEST_F(InstantiateTest, InnerReferencesFollowTheCopyNotTheOriginal) {
  GameObject* tpl = GameObject::Create("t");
  GameObject* inner = GameObject::Create("inner", &tpl->transform());
  auto& h = tpl->AddComponent<Holder>();
  h.inside = inner;
  h.insideTransform = &inner->transform();
  // The component sits on the child, so peer crosses from one object of the tree to another and
  // has to be repointed to the child's copy.
  h.peer = &inner->AddComponent<Holder>();
  GameObject* copy = GameObject::Instantiate(*tpl, nullptr);
  GameObject& copyInner = copy->transform().GetChild(0)->gameObject();
  const Holder& ch = *copy->GetComponent<Holder>();

  GameObject::Destroy(tpl);
  Frames(1);
  EXPECT_EQ(ch.inside.get(), &copyInner) << "the original's end is not the copy's";
  EXPECT_EQ(ch.insideTransform.get(), &copyInner.transform());
  EXPECT_EQ(ch.peer.get(), copyInner.GetComponent<Holder>());

  // Only the copy's child goes. The copy itself stays, so ch is still a valid reference to read
  // through.
  GameObject::Destroy(&copyInner);
  Frames(1);
  EXPECT_FALSE(ch.inside);
  EXPECT_FALSE(ch.insideTransform);
  EXPECT_FALSE(ch.peer);
}

TEST_F(InstantiateTest, CopyOfACopyIsIndependent) {
  GameObject* tpl = GameObject::Create("t");
  GameObject* inner = GameObject::Create("inner", &tpl->transform());
  tpl->AddComponent<Holder>().inside = inner;
  GameObject* a = GameObject::Instantiate(*tpl, nullptr);
  GameObject* b = GameObject::Instantiate(*a, nullptr);
  // The first copy's reference already leads to its own child, so it counts as inner when a is
  // copied in turn. Had it still pointed into tpl, it would lie outside a's subtree and b would
  // have kept it unchanged.
  EXPECT_EQ(b->GetComponent<Holder>()->inside.get(), &b->transform().GetChild(0)->gameObject());
  GameObject::Destroy(a);
  Frames(1);
  EXPECT_TRUE(b->GetComponent<Holder>()->inside);
}
