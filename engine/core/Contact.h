#pragma once
// What a behaviour is told about a solid contact or an overlap: the other object.
namespace engine {

class GameObject;
class Behaviour;
using Component = Behaviour;

struct Collision2D {
  GameObject* gameObject = nullptr;    // the other object; valid for the duration of the call
  Component* collider = nullptr;       // the other object's collider
  Component* otherCollider = nullptr;  // this object's collider
};

}  // namespace engine
