#pragma once
// While a subtree is being copied, maps each original object, transform and component to its copy,
// so that references inside the copy can be pointed at the copies afterwards.
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

class CloneContext {
 public:
  using Fixup = void (*)(void* reference, const CloneContext& context);

  static CloneContext* Active() { return active_; }

  void Map(const void* original, void* copy) {
    copies_.push_back({original, copy});
    sorted_ = false;
  }
  // Null when `original` was not copied. Looked up once the mapping is complete (Resolve).
  void* Find(const void* original) const {
    if (!sorted_) {  // not resolving yet: look through what there is
      for (const Copy& c : copies_) {
        if (c.original == original) return c.copy;
      }
      return nullptr;
    }
    const auto it = std::lower_bound(
        copies_.begin(), copies_.end(), original,
        [](const Copy& c, const void* o) { return std::less<const void*>()(c.original, o); });
    return it != copies_.end() && it->original == original ? it->copy : nullptr;
  }
  // Empty again, keeping the memory for the next copy.
  void Clear() {
    copies_.clear();
    fixups_.clear();
    sorted_ = true;
  }
  void Defer(void* reference, Fixup fixup) { fixups_.push_back({reference, fixup}); }

  // Collects references while alive; Resolve() repoints them.
  class Scope {
   public:
    explicit Scope(CloneContext& c) : previous_(active_) { active_ = &c; }
    ~Scope() { active_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    CloneContext* previous_;
  };

  void Resolve() {
    std::sort(copies_.begin(), copies_.end(),
              [](const Copy& a, const Copy& b) { return std::less<const void*>()(a.original, b.original); });
    sorted_ = true;
    for (const auto& f : fixups_) f.fixup(f.reference, *this);
  }

 private:
  struct Pending {
    void* reference;
    Fixup fixup;
  };
  struct Copy {
    const void* original;
    void* copy;
  };
  std::vector<Copy> copies_;  // sorted by original once resolving
  std::vector<Pending> fixups_;
  bool sorted_ = true;
  static inline thread_local CloneContext* active_ = nullptr;
};

}  // namespace engine
