#pragma once
// A scene object: name, tag, layer, active flag, transform and attached behaviours.
// Objects are owned by the runtime; code holds them through Ref<GameObject> or for the duration of a call.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Whether a component is a T, decided once per class of component: GetComponent runs every frame,
// and a dynamic_cast that fails compares class names. Type records are compared by address; should
// one class have two, both get the same answer.
template <class T>
bool IsComponentOf(const Behaviour& component) {
  struct Known {
    const std::type_info* type;
    bool is;
  };
  constexpr int kKept = 16;
  static thread_local Known known[kKept];
  static thread_local int count = 0;
  const std::type_info* type = &typeid(component);
  for (int i = 0; i < count; ++i) {
    if (known[i].type == type) return known[i].is;
  }
  const bool is = dynamic_cast<const T*>(&component) != nullptr;
  if (count < kKept) known[count++] = {type, is};
  return is;
}

class GameObject {
 public:
  using ComponentList = std::vector<std::unique_ptr<Behaviour>, PoolAllocator<std::unique_ptr<Behaviour>>>;
  ENGINE_POOLED_ALLOCATION
  // Creates an active object under `parent` (or at the root of `scene`, default: the active scene).
  // The runtime owns it; it lives until Destroy() and the end of that frame, or its scene's unload.
  static GameObject* Create(std::string name, Transform* parent = nullptr, Scene* scene = nullptr);
  // Deep copy of `original` and its subtree (inactive children, behaviour fields and all). References
  // inside the subtree point to the copies. The copy's root is active; it is placed at `position`
  // (world) with `rotation` under `parent`.
  static GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation,
                                 Transform* parent = nullptr);
  // Same, keeping the original's local position, rotation and scale under `parent`.
  static GameObject* Instantiate(const GameObject& original, Transform* parent);
  // The object and its subtree go at the end of the frame; until then they stay reachable.
  static void Destroy(GameObject* object);
  // First object of that name, active ones preferred; null if none.
  static GameObject* Find(std::string_view name);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Counted so that the physics shapes at rest need not read their objects' layers at every step.
  void SetLayer(int layer) {
    layer_ = layer;
    ++layerChanges_;
  }
  static std::uint64_t LayerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  // True only when this object and all its parents are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  ObjectId id() const { return id_; }
  // Grows with every object made; orders roots by creation.
  std::uint64_t serial() const { return serial_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if constexpr (std::is_base_of_v<Behaviour, T>) {
        // Through a reference: a component is never null, so no null test to mislead the optimiser.
        if (IsComponentOf<T>(*c)) return &static_cast<T&>(*c);
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const ComponentList& components() const { return components_; }

  // Engine use.
  void OnParentChanged();
  static void FlushDestroyed();  // end of frame
  static void DestroyImmediate(GameObject* object);
  template <class F>
  static void ForEach(F&& f);
  // While suspended, objects get no lifecycle calls; scene building and copying use it.
  class LifecycleHold {
   public:
    LifecycleHold();
    ~LifecycleHold();
    LifecycleHold(const LifecycleHold&) = delete;
    LifecycleHold& operator=(const LifecycleHold&) = delete;
  };
  static bool LifecycleSuspended();
  // Delivers pending Awake/OnEnable (or OnDisable) down the subtree.
  void RefreshLifecycleTree();
  static size_t LiveObjectCount();

 private:
  friend class ObjectStore;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Behaviour> behaviour);
  void UpdateActiveInHierarchy();
  static GameObject* CopyTree(const GameObject& original, Transform* parent, class CloneContext& ctx,
                              std::vector<std::pair<const GameObject*, GameObject*>>& pairs);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  Transform transform_;
  ComponentList components_;
  Scene* scene_ = nullptr;
  ObjectId id_{};
  std::uint64_t serial_ = 0;
  static inline std::uint64_t layerChanges_ = 0;
};

inline ObjectId IdOf(const GameObject* object) {
  return object ? object->id() : ObjectId{};
}
inline ObjectId IdOf(const Transform* transform) {
  return transform ? transform->gameObject().id() : ObjectId{};
}

// Every live object, in creation order of their slots.
class ObjectStore {
 public:
  static GameObject* Add(std::unique_ptr<GameObject> object);
  static void Remove(GameObject* object);
  static GameObject* Get(ObjectId id);
  static size_t SlotCount();
  static GameObject* AtSlot(size_t index);
  // With no object left, slots are handed out again from the first, as in a fresh process, so the
  // next run walks (and finds by name) its objects in the same order. Generations stay: an id
  // kept from before still reads as gone.
  static void ReuseFromFirstSlot();
};

template <class F>
void GameObject::ForEach(F&& f) {
  const size_t n = ObjectStore::SlotCount();
  for (size_t i = 0; i < n; ++i) {
    if (GameObject* o = ObjectStore::AtSlot(i)) f(*o);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

}  // namespace engine
