/*
 * Keeps the game's objects in a table of reusable slots and takes them through creation,
 * activation, copying and destruction. An id pairs a slot index with a generation that changes on
 * reuse, so an id kept after its object is gone finds nothing. Changes of active state run down
 * the tree, refreshing components on the way. Copying builds the whole tree under a hold and
 * delivers lifecycle calls once it is complete. Destroy only queues an id; FlushDestroyed later
 * frees the subtree through DestroyImmediate.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/CloneContext.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The generation outlives the object, so the next one in the slot gets a different id.
struct Slot {
  std::uint32_t generation = 0;
  std::unique_ptr<GameObject> object;
};

struct StoreState {
  // What IsAlive reads: each slot's generation, 0 once freed. Declared first so that it outlasts the
  // slots when objects left at exit are freed.
  std::vector<std::uint32_t> liveGeneration;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
  std::vector<ObjectId> destroyQueue;
  std::vector<ObjectId> flushing;  // swapped with the queue, so both keep their memory
  size_t live = 0;
  // A count rather than a flag, so holds can nest; the suspension ends with the outermost.
  int holdDepth = 0;
};

StoreState* store = nullptr;  // set at the first use

[[gnu::noinline]] StoreState& FirstStore() {
  static StoreState state;
  store = &state;
  return state;
}

// Every lookup and every frame's flush asks for it: past the first use a load, not a guarded static.
StoreState& Store() {
  return store ? *store : FirstStore();
}

// Children are walked from a snapshot, since lifecycle calls may add or remove children. The
// snapshots of nested walks share one stack, so turning objects on and off allocates nothing once
// it has grown; ids, not pointers, so a child destroyed meanwhile is skipped.
std::vector<ObjectId>& ChildStack() {
  static std::vector<ObjectId> stack;
  return stack;
}

template <class F>
void ForEachChildSnapshot(const Transform& t, F&& visit) {
  // Nested walks push above `end` and cut back to it, leaving this walk's range intact. Elements
  // are read by index because a push may move the storage.
  std::vector<ObjectId>& stack = ChildStack();
  const size_t start = stack.size();
  for (const Transform* c : t.children()) stack.push_back(c->gameObject().id());
  const size_t end = stack.size();
  for (size_t i = start; i < end; ++i) {
    if (GameObject* child = ObjectStore::Get(stack[i])) visit(*child);
  }
  stack.resize(start);
}

// Lists parents before children: A with children B and D, and C under B, gives A, B, C, D.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) CollectSubtree(c->gameObject(), out);
}

// The subtrees being destroyed, nested when an OnDestroy destroys more; one stack, so destroying
// allocates nothing once it has grown. Walked by index: a nested destruction pushes onto it.
std::vector<GameObject*>& DestroyStack() {
  static std::vector<GameObject*> stack;
  return stack;
}

// What a copy in progress needs: the map from originals to copies and the copied objects in order.
// One per depth of copying (a behaviour's copy constructor may copy too), kept for the next copy.
struct CopyScratch {
  CloneContext context;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
};
class CopyLease {
 public:
  CopyLease() {
    // Holds pointers, so growing the pool for a nested copy leaves an outer lease's scratch in
    // place. The first lease takes entry 0, a copy started during it entry 1.
    static std::vector<std::unique_ptr<CopyScratch>> pool;
    static std::size_t depth = 0;
    if (depth == pool.size()) pool.push_back(std::make_unique<CopyScratch>());
    scratch_ = pool[depth].get();
    depth_ = &depth;
    ++depth;
    scratch_->context.Clear();
    scratch_->pairs.clear();
  }
  ~CopyLease() { --*depth_; }
  CopyLease(const CopyLease&) = delete;
  CopyLease& operator=(const CopyLease&) = delete;
  CopyScratch& operator*() const { return *scratch_; }

 private:
  CopyScratch* scratch_;
  std::size_t* depth_;
};

}  // namespace

// --- identity ---

GameObject* ObjectStore::Add(std::unique_ptr<GameObject> object) {
  StoreState& s = Store();
  std::uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
    s.liveGeneration.push_back(0);
    // Growing the vector may move it, so the view of it has to be published again.
    object_store_detail::liveSlots = {s.liveGeneration.data(),
                                      static_cast<std::uint32_t>(s.liveGeneration.size())};
  }
  Slot& slot = s.slots[index];
  // Zero marks a freed slot, so the count skips it when it wraps: 4294967295 is followed by 1.
  slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
  object->id_ = {index, slot.generation};
  slot.object = std::move(object);
  s.liveGeneration[index] = slot.generation;
  ++s.live;
  return slot.object.get();
}

void ObjectStore::Remove(GameObject* object) {
  StoreState& s = Store();
  const ObjectId id = object->id();
  if (!IsAlive(id)) return;
  // Release the slot before destruction so references already read as gone.
  std::unique_ptr<GameObject> owned = std::move(s.slots[id.index].object);
  // Only this entry is zeroed; the slot keeps its own generation for Add to count on from.
  s.liveGeneration[id.index] = 0;
  s.free.push_back(id.index);
  --s.live;
  owned.reset();
}

void ObjectStore::ReuseFromFirstSlot() {
  StoreState& s = Store();
  if (s.live != 0) return;
  s.free.clear();
  // Add takes from the back, so the highest index goes in first: three slots give 2, 1, 0, and
  // slot 0 is used next.
  for (size_t i = s.slots.size(); i-- > 0;) s.free.push_back(static_cast<std::uint32_t>(i));
}

GameObject* ObjectStore::Get(ObjectId id) {
  return IsAlive(id) ? Store().slots[id.index].object.get() : nullptr;
}
size_t ObjectStore::SlotCount() {
  return Store().slots.size();
}
// Null for a freed slot; the index is not checked and must be below SlotCount().
GameObject* ObjectStore::AtSlot(size_t index) {
  return Store().slots[index].object.get();
}
size_t GameObject::LiveObjectCount() {
  return Store().live;
}

// --- lifecycle hold ---

GameObject::LifecycleHold::LifecycleHold() {
  ++Store().holdDepth;
}
GameObject::LifecycleHold::~LifecycleHold() {
  --Store().holdDepth;
}
bool GameObject::LifecycleSuspended() {
  return Store().holdDepth > 0;
}

// --- objects ---

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// The components still exist here, since members are destroyed after this body; the runtime must
// drop them before they are freed.
GameObject::~GameObject() {
  for (auto& c : components_) Runtime::Untrack(c.get());
}

// A parent decides the scene even when `scene` is given. The links are set directly, without
// OnParentChanged, and an object made under an inactive parent starts inactive in the hierarchy.
GameObject* GameObject::Create(std::string name, Transform* parent, Scene* scene) {
  static std::uint64_t nextSerial = 0;
  GameObject* o = ObjectStore::Add(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  o->serial_ = ++nextSerial;
  o->scene_ = parent ? parent->gameObject().scene_ : (scene ? scene : SceneManager::ActiveScene());
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
    o->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return o;
}

// Owner and id are set, and the behaviour is listed, before its lifecycle runs, so its callbacks
// can reach the object and find the behaviour through GetComponent.
void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
  behaviour->owner_ = this;
  behaviour->ownerId_ = id_;
  Behaviour* b = behaviour.get();
  components_.push_back(std::move(behaviour));
  Runtime::Track(b);
  b->RefreshLifecycle();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  if (Transform* p = transform_.parent()) scene_ = p->gameObject().scene_;
  UpdateActiveInHierarchy();
}

// An object is active when its own flag is set and its parent is active. A child switched off by
// itself therefore stays off when its parent comes back, and no lifecycle calls go below it.
void GameObject::UpdateActiveInHierarchy() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) {
    for (Transform* c : transform_.children()) {
      if (c->gameObject().scene_ != scene_) c->gameObject().scene_ = scene_;
    }
    return;
  }
  activeInHierarchy_ = now;
  if (!now) Runtime::StopCoroutinesOf(*this);
  for (auto& c : components_) c->RefreshLifecycle();
  ForEachChildSnapshot(transform_, [this](GameObject& child) {
    child.scene_ = scene_;
    child.UpdateActiveInHierarchy();
  });
}

void GameObject::RefreshLifecycleTree() {
  for (auto& c : components_) c->RefreshLifecycle();
  ForEachChildSnapshot(transform_, [](GameObject& child) { child.RefreshLifecycleTree(); });
}

// Copies objects without their components. Each copy is kept inactive until Instantiate settles
// the flags, and both object and transform are mapped because references may point to either.
GameObject* GameObject::CopyTree(const GameObject& original, Transform* parent, CloneContext& ctx,
                                 std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
  GameObject* copy = Create(original.name_, parent, original.scene_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->activeInHierarchy_ = false;
  copy->transform_.localPosition_ = original.transform_.localPosition_;
  copy->transform_.localRotation_ = original.transform_.localRotation_;
  copy->transform_.localScale_ = original.transform_.localScale_;
  ctx.Map(&original, copy);
  ctx.Map(&original.transform_, &copy->transform_);
  pairs.emplace_back(&original, copy);
  for (const Transform* c : original.transform_.children())
    CopyTree(c->gameObject(), &copy->transform_, ctx, pairs);
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* copy;
  {
    LifecycleHold hold;
    CopyLease lease;
    CloneContext& ctx = (*lease).context;
    std::vector<std::pair<const GameObject*, GameObject*>>& pairs = (*lease).pairs;
    // Copied without a parent at first: if `parent` lay inside the original, the walk over
    // children would run into the copy itself.
    copy = CopyTree(original, nullptr, ctx, pairs);
    {
      // Every object of the copy exists by now. The scope makes this context the active one while
      // components are cloned, so that references copied meanwhile can be deferred to it.
      CloneContext::Scope scope(ctx);
      for (auto& [from, to] : pairs) {
        for (const auto& c : from->components_) {
          std::unique_ptr<Behaviour> clone = c->Clone();
          ctx.Map(c.get(), clone.get());
          clone->owner_ = to;
          clone->ownerId_ = to->id_;
          Runtime::Track(clone.get());
          to->components_.push_back(std::move(clone));
        }
      }
    }
    // Has to wait for the last clone, as a reference may point to a component cloned after it.
    ctx.Resolve();
    copy->activeSelf_ = true;
    if (parent) {
      copy->transform_.parent_ = parent;
      parent->children_.push_back(&copy->transform_);
      copy->scene_ = parent->gameObject().scene_;
    }
    // Fix activeInHierarchy down the copy without lifecycle calls; they follow below.
    auto settle = [](auto&& self, GameObject& o) -> void {
      const Transform* p = o.transform_.parent();
      o.activeInHierarchy_ = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
      for (Transform* c : o.transform_.children()) {
        c->gameObject().scene_ = o.scene_;
        self(self, c->gameObject());
      }
    };
    settle(settle, *copy);
  }
  // This call's own hold has ended with the block. If an outer one remains, its holder must
  // refresh the tree. The lease has ended too, so an Awake that instantiates can reuse the
  // scratch.
  if (!LifecycleSuspended()) copy->RefreshLifecycleTree();
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, Vec3 position, float rotation,
                                    Transform* parent) {
  GameObject* copy;
  {
    // This hold stops the inner call from refreshing, so Awake and OnEnable already see the final
    // position and rotation.
    LifecycleHold hold;
    copy = Instantiate(original, parent);
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
  }
  if (!LifecycleSuspended()) copy->RefreshLifecycleTree();
  return copy;
}

// The flag makes a repeated call do nothing. The queue takes ids because a queued child may be
// freed earlier with its parent; its id then gives null, which DestroyImmediate ignores.
void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  Store().destroyQueue.push_back(object->id_);
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (!object || !IsAlive(object->id_)) return;
  std::vector<GameObject*>& stack = DestroyStack();
  const size_t start = stack.size();
  CollectSubtree(*object, stack);
  const size_t end = stack.size();
  // Deactivate first (OnDisable), then OnDestroy, then free children before parents.
  object->transform_.Detach();
  for (size_t i = start; i < end; ++i) {
    GameObject* o = stack[i];
    o->activeInHierarchy_ = false;
    Runtime::StopCoroutinesOf(*o);
    for (auto& c : o->components_) c->RefreshLifecycle();
  }
  for (size_t i = start; i < end; ++i) {
    for (auto& c : stack[i]->components_) {
      c->MarkDestroyed();
      Runtime::Forget(c.get());
      // A component that never awoke gets no OnDestroy.
      if (c->awoken()) RunGuarded(*c, Callback::OnDestroy, [&c] { c->OnDestroy(); });
    }
  }
  // Walking the parents-first list backwards turns A, B, C, D into D, C, B, A. The links are
  // dropped first, so each destructor starts with neither parent nor children.
  for (size_t i = end; i-- > start;) {
    GameObject* o = stack[i];
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
    ObjectStore::Remove(o);
  }
  stack.resize(start);
}

void GameObject::FlushDestroyed() {
  StoreState& s = Store();
  while (!s.destroyQueue.empty()) {
    // An OnDestroy may call Destroy, which appends to the queue. After the swap that is no longer
    // the list being walked, and the outer loop handles the new ids in this same flush.
    s.flushing.swap(s.destroyQueue);
    for (ObjectId id : s.flushing) DestroyImmediate(ObjectStore::Get(id));
    s.flushing.clear();
  }
}

// Goes by slot index, which is not creation order once slots are reused. An active match returns
// at once; an inactive one is the answer only after the whole table was searched.
GameObject* GameObject::Find(std::string_view name) {
  GameObject* inactive = nullptr;
  const size_t n = ObjectStore::SlotCount();
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = ObjectStore::AtSlot(i);
    if (!o || o->destroyPending_ || o->name_ != name) continue;
    if (o->activeInHierarchy_) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

}  // namespace engine
