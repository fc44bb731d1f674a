#pragma once
// The subsystems one phase of the frame calls, in the order they were added. Engine-internal: the
// runtime keeps one per phase. One added while the phase runs waits for the next phase; one removed
// is never called again, and the others keep their turn.
#include <cstddef>
#include <vector>

namespace engine {

class Subsystem;

class SubsystemList {
 public:
  SubsystemList() { entries_.reserve(16); }
  SubsystemList(const SubsystemList&) = delete;
  SubsystemList& operator=(const SubsystemList&) = delete;

  void Add(Subsystem* s) { entries_.push_back(s); }
  // Leaves a hole where `s` was, which the loops step over until Compact: a loop may be running.
  void Remove(const Subsystem* s) {
    for (Subsystem*& e : entries_) {
      if (e == s) e = nullptr;
    }
  }

  template <class Call>
  void Run(Call&& call) {
    // Index access: an Add during a call may move the entries.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Subsystem* s = entries_[i]) call(*s);
    }
  }

  // Drops the holes; only while no loop runs.
  void Compact() {
    std::size_t w = 0;
    for (Subsystem* e : entries_) {
      if (e) entries_[w++] = e;
    }
    entries_.resize(w);
  }

  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Subsystem*> entries_;
};

}  // namespace engine
