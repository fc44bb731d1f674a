#pragma once
// The position of every active object in a depth-first walk of the scene tree (roots in creation
// order, children in sibling order): what "hierarchy order" means for drawing. Rebuilt once per
// frame; its buffers only grow, so a running level does not allocate here.
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

class HierarchyOrder {
 public:
  static constexpr std::uint32_t kHidden = 0xFFFFFFFFu;

  void Rebuild();
  // kHidden for objects that are inactive or being destroyed this frame (and their subtrees).
  std::uint32_t Of(const GameObject& object) const;

 private:
  void Visit(GameObject& object, bool hidden);

  std::vector<GameObject*> roots_;
  std::vector<std::uint32_t> bySlot_;
  std::uint32_t next_ = 0;
};

}  // namespace engine
