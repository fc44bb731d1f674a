#pragma once
// The behaviours one of the frame's loops calls, in the order they were attached. A behaviour joins
// when it goes live and stays listed, skipped, until the end of the frame after it stops: switching
// it off and on within a frame keeps its place. Engine-internal: the runtime owns the lists.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class ActiveList {
 public:
  // `bit` marks membership in Behaviour::listed_; each list has its own.
  explicit ActiveList(std::uint8_t bit) : bit_(bit) { entries_.reserve(256); }
  ActiveList(const ActiveList&) = delete;
  ActiveList& operator=(const ActiveList&) = delete;

  // Lists `b` in attach order unless it is listed already. A loop running over the list reaches it
  // when it lies ahead of the loop and was attached before the loop began.
  void Add(Behaviour& b);
  // `b` is being freed: its entry goes at once (it is never visited again).
  void Remove(const Behaviour& b);

  // Visits the listed behaviours attached before `limit` (an attach order), in order. The visit may
  // add, disable and free behaviours; nothing is dropped from the list until Compact. A freed entry is
  // visited as Freed(), which is never live, awoken or started: the loops' own tests pass it over.
  template <class Visit>
  void ForEach(std::uint64_t limit, Visit&& visit);

  // Drops the freed entries and those `keep` says no longer belong; not while a loop runs.
  template <class Keep>
  void Compact(Keep&& keep);

  // What a freed behaviour's entry holds until Compact.
  static Behaviour* Freed();

  std::size_t size() const { return entries_.size(); }
  std::size_t freed() const { return freed_; }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::uint64_t order;
    Behaviour* behaviour;  // Freed() once freed
  };
  static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);
  std::size_t Find(std::uint64_t order) const;  // first entry not before `order`
  // Puts a loop's place back when an inner one on this list ends, or marks the list idle.
  void Restore(std::size_t cursor, std::uint64_t limit) {
    cursor_ = cursor;
    limit_ = limit;
    if (cursor != kIdle) end_ = Find(limit);
  }
  static std::uint64_t OrderOf(const Behaviour& b);
  static std::uint8_t& ListedOf(Behaviour& b);

  std::vector<Entry> entries_;
  std::size_t freed_ = 0;       // entries of freed behaviours, until Compact
  std::size_t cursor_ = kIdle;  // the entry being visited, while a loop runs
  // While a loop runs: its attach-order limit, and where the entries attached before it end (those
  // after it came later: a new behaviour always goes last).
  std::uint64_t limit_ = 0;
  std::size_t end_ = 0;
  std::uint8_t bit_;
};

template <class Visit>
void ActiveList::ForEach(std::uint64_t limit, Visit&& visit) {
  // Most frames start nothing: an empty list leaves every loop's place as it was.
  if (entries_.empty()) return;
  // A loop inside a visit (a test calling a frame) puts the outer one's place back.
  const std::size_t outerCursor = cursor_;
  const std::uint64_t outerLimit = limit_;
  limit_ = limit;
  end_ = entries_.back().order < limit ? entries_.size() : Find(limit);
  for (cursor_ = 0; cursor_ < end_; ++cursor_) {
    visit(*entries_[cursor_].behaviour);
  }
  Restore(outerCursor, outerLimit);
}

template <class Keep>
void ActiveList::Compact(Keep&& keep) {
  Behaviour* const freed = Freed();
  std::size_t w = 0;
  for (std::size_t r = 0; r < entries_.size(); ++r) {
    Behaviour* b = entries_[r].behaviour;
    if (b == freed) continue;
    if (!keep(*b)) {
      ListedOf(*b) = static_cast<std::uint8_t>(ListedOf(*b) & ~bit_);
      continue;
    }
    entries_[w++] = entries_[r];
  }
  entries_.resize(w);
  freed_ = 0;
}

}  // namespace engine
