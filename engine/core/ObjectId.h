#pragma once
// Generation-counted identity of a scene object: a handle built from it knows when its object is gone.
#include <cstdint>

namespace engine {

class GameObject;
class Transform;
class Behaviour;
using Component = Behaviour;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
};

namespace object_store_detail {
// The generation of the object living in each slot, 0 where none lives; kept by the object store.
// Here, so that the test every reference makes on every read is a few inline loads.
struct LiveSlots {
  const std::uint32_t* generation = nullptr;
  std::uint32_t count = 0;
};
inline LiveSlots liveSlots;
}  // namespace object_store_detail

inline bool IsAlive(ObjectId id) {
  const object_store_detail::LiveSlots& live = object_store_detail::liveSlots;
  return id.generation != 0 && id.index < live.count && live.generation[id.index] == id.generation;
}

// Defined beside their classes (GameObject.h, Component.h).
inline ObjectId IdOf(const GameObject* object);
inline ObjectId IdOf(const Transform* transform);
inline ObjectId IdOf(const Component* component);

}  // namespace engine
