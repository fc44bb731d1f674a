/*
 * Numbers the live objects for drawing: Rebuild collects the parentless ones, sorts them by
 * serial, then Visit numbers each tree, parent before children.
 */
#include "engine/render/HierarchyOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void HierarchyOrder::Rebuild() {
  roots_.clear();
  GameObject::ForEach([this](GameObject& o) {
    if (!o.transform().parent()) roots_.push_back(&o);
  });
  std::sort(roots_.begin(), roots_.end(),
            [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
  // Doubling leaves room, so a steadily growing scene does not resize every frame.
  if (bySlot_.size() < ObjectStore::SlotCount()) bySlot_.resize(ObjectStore::SlotCount() * 2, kHidden);
  next_ = 0;
  for (GameObject* root : roots_) Visit(*root, false);
}

void HierarchyOrder::Visit(GameObject& object, bool hidden) {
  if (!object.activeInHierarchy()) {
    bySlot_[object.id().index] = kHidden;  // nothing below it is live
    return;
  }
  hidden = hidden || object.destroyPending();
  // A hidden object uses up no number: a root, its dying child and a live second child get 0,
  // kHidden and 1.
  bySlot_[object.id().index] = hidden ? kHidden : next_++;
  for (Transform* child : object.transform().children()) Visit(child->gameObject(), hidden);
}

std::uint32_t HierarchyOrder::Of(const GameObject& object) const {
  const std::uint32_t slot = object.id().index;
  return slot < bySlot_.size() ? bySlot_[slot] : kHidden;
}

}  // namespace engine
