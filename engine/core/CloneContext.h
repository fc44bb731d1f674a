#pragma once
// While a subtree is being copied, maps each original object, transform and component to its copy,
// so that references inside the copy can be pointed at the copies afterwards.
#include <unordered_map>
#include <vector>

namespace engine {

class CloneContext {
 public:
  using Fixup = void (*)(void* reference, const CloneContext& context);

  static CloneContext* Active() { return active_; }

  void Map(const void* original, void* copy) { copies_[original] = copy; }
  void* Find(const void* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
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

  void Resolve() const {
    for (const auto& f : fixups_) f.fixup(f.reference, *this);
  }

 private:
  struct Pending {
    void* reference;
    Fixup fixup;
  };
  std::unordered_map<const void*, void*> copies_;
  std::vector<Pending> fixups_;
  static inline thread_local CloneContext* active_ = nullptr;
};

}  // namespace engine
