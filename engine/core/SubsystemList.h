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
  // Puts `hole`, whose hooks do nothing, where `s` was until Compact: a loop may be running, and
  // every frame's loops need not test for a gap.
  void Remove(const Subsystem* s, Subsystem* hole) {
    for (Subsystem*& e : entries_) {
      if (e == s) e = hole;
    }
  }

  template <class Call>
  void Run(Call&& call) {
    // Index access: an Add during a call may move the entries.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) call(*entries_[i]);
  }

  // Drops the holes; only while no loop runs.
  void Compact(const Subsystem* hole) {
    std::size_t w = 0;
    for (Subsystem* e : entries_) {
      if (e != hole) entries_[w++] = e;
    }
    entries_.resize(w);
  }

  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Subsystem*> entries_;
};

}  // namespace engine
