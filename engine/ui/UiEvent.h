#pragma once
// A small list of listeners bound when a scene is built (a button's click, press and release).
// Listeners may add or clear listeners of the same event while it is being raised: the changes
// take effect once the raise is over.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class UiEvent {
 public:
  using Listener = std::function<void()>;

  UiEvent() = default;
  UiEvent(const UiEvent& other) : listeners_(other.listeners_) {}
  UiEvent& operator=(const UiEvent& other) {
    listeners_ = other.listeners_;
    return *this;
  }

  void AddListener(Listener listener) {
    if (raising_ > 0) {
      added_.push_back(std::move(listener));
    } else {
      listeners_.push_back(std::move(listener));
    }
  }
  void RemoveAllListeners() {
    if (raising_ > 0) {
      clearPending_ = true;
      added_.clear();
    } else {
      listeners_.clear();
    }
  }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke() {
    // A listener that throws must not leave the event raising for ever (it would shelve every
    // listener added later).
    struct Raising {
      UiEvent& event;
      ~Raising() {
        if (--event.raising_ == 0) event.ApplyPending();
      }
    } raising{*this};
    ++raising_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) listeners_[i]();
  }

 private:
  void ApplyPending() {
    if (clearPending_) listeners_.clear();
    clearPending_ = false;
    for (Listener& l : added_) listeners_.push_back(std::move(l));
    added_.clear();
  }

  std::vector<Listener> listeners_;
  std::vector<Listener> added_;
  int raising_ = 0;
  bool clearPending_ = false;
};

}  // namespace engine
