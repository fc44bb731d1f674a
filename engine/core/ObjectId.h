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

bool IsAlive(ObjectId id);
ObjectId IdOf(const GameObject* object);
ObjectId IdOf(const Transform* transform);
ObjectId IdOf(const Component* component);

}  // namespace engine
