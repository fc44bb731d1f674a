#include "services/ServiceCallbackQueue.h"

#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

struct Waiting {
  long long postedInFrame;
  std::function<void()> callback;
};

class Pump : public engine::Subsystem {
 public:
  void Post(std::function<void()> callback) {
    if (!installed_) {
      engine::Runtime::AddSubsystem(this);
      installed_ = true;
    }
    waiting_.push_back({engine::Time::frameCount(), std::move(callback)});
  }
  void Clear() { waiting_.clear(); }
  std::size_t Pending() const { return waiting_.size(); }

  void BeginFrame() override {
    if (!waiting_.empty()) Deliver();
  }

 private:
  // Out of line: most frames have nothing waiting, and this keeps their call a test and a return.
  [[gnu::noinline]] void Deliver() {
    // Anything posted in this frame (by a subsystem that ran before us) waits for the next one.
    // "Another frame", not "an earlier one": the frame count starts again after a reset.
    const long long now = engine::Time::frameCount();
    ready_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
      if (waiting_[i].postedInFrame != now) {
        ready_.push_back(std::move(waiting_[i].callback));
      } else {
        if (kept != i) waiting_[kept] = std::move(waiting_[i]);
        ++kept;
      }
    }
    waiting_.resize(kept);
    // Callbacks may post more; those land in waiting_ for the next frame.
    for (std::function<void()>& callback : ready_) {
      if (callback) callback();
    }
    ready_.clear();
  }

  bool installed_ = false;
  std::vector<Waiting> waiting_;
  std::vector<std::function<void()>> ready_;
};

Pump& Instance() {
  // Never destroyed: the Runtime keeps a pointer to it for the life of the process.
  static Pump* pump = new Pump();
  return *pump;
}

}  // namespace

void ServiceCallbackQueue::Post(std::function<void()> callback) {
  Instance().Post(std::move(callback));
}
void ServiceCallbackQueue::Clear() {
  Instance().Clear();
}
std::size_t ServiceCallbackQueue::Pending() {
  return Instance().Pending();
}
