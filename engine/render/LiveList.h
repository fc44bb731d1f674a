#pragma once
// The components of one kind that are live (enabled on an active object), kept by their OnEnable and
// OnDisable so the renderer never searches the scene for them. Order is not kept: the renderer sorts.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

  // `slot` is the item's own bookkeeping field, kNotListed while it is not in the list.
  void Add(T* item, std::size_t& slot) {
    if (slot != kNotListed) return;
    slot = items_.size();
    items_.push_back(item);
  }
  void Remove(std::size_t& slot) {
    if (slot == kNotListed || slot >= items_.size()) return;
    T* last = items_.back();
    items_[slot] = last;
    SlotOf(*last) = slot;
    items_.pop_back();
    slot = kNotListed;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  static std::size_t& SlotOf(T& item) { return item.liveSlot_; }
  std::vector<T*> items_;
};

}  // namespace engine
