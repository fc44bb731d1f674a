#include "engine/core/ActiveList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {
namespace {

// Never attached, so never live, awoken or started.
class FreedEntry final : public BehaviourOf<FreedEntry> {};
FreedEntry freedEntry;

}  // namespace

Behaviour* ActiveList::Freed() {
  return &freedEntry;
}

std::uint64_t ActiveList::OrderOf(const Behaviour& b) {
  return b.order_;
}
std::uint8_t& ActiveList::ListedOf(Behaviour& b) {
  return b.listed_;
}

std::size_t ActiveList::Find(std::uint64_t order) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                                   [](const Entry& e, std::uint64_t o) { return e.order < o; });
  return static_cast<std::size_t>(it - entries_.begin());
}

void ActiveList::Add(Behaviour& b) {
  std::uint8_t& listed = ListedOf(b);
  if (listed & bit_) return;
  listed = static_cast<std::uint8_t>(listed | bit_);
  const std::uint64_t order = OrderOf(b);
  // A running loop reaches it if it was attached before the loop began and lies ahead.
  const bool beforeLoop = cursor_ != kIdle && order < limit_;
  // Nearly always the newest behaviour: it goes at the end.
  if (entries_.empty() || entries_.back().order < order) {
    entries_.push_back({order, &b});
    if (beforeLoop) ++end_;
    return;
  }
  const std::size_t at = Find(order);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, &b});
  if (beforeLoop) ++end_;
  // Everything from `at` moved one on, the entry being visited too.
  if (cursor_ != kIdle && at <= cursor_) ++cursor_;
}

void ActiveList::Remove(const Behaviour& b) {
  if (!(b.listed_ & bit_)) return;
  const std::size_t at = Find(OrderOf(b));
  if (at < entries_.size() && entries_[at].behaviour == &b) {
    entries_[at].behaviour = Freed();
    ++freed_;
  }
}

}  // namespace engine
