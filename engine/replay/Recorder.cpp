#include "engine/replay/Recorder.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {

Recorder& Recorder::Get() {
  static Recorder recorder;
  return recorder;
}

void Recorder::SetEnabled(bool on) {
  if (!on) {
    Reset();
    lastFinished_.clear();
  }
  enabled_ = on;
  Input::SetListener(on ? this : nullptr);
}

void Recorder::Reset() {
  state_ = State::Idle;
  rec_ = Recording{};
  pending_.clear();
  name_.clear();
}

void Recorder::BeginRun(nlohmann::ordered_json run) {
  lastResult_ = nlohmann::ordered_json();
  // Recorded or not, so a run plays alike live, recorded and played back in a new process.
  Physics2D::RenewIfEmpty();
  if (!enabled_) return;
  // A run set up while another is recorded (the app left one without an end): keep the first.
  if (state_ == State::Recording) Abandon({{"outcome", "left"}});
  Reset();
  rec_.run = std::move(run);
  rec_.gameVersion = SPLITSHOT_VERSION;
  name_ = namer_ ? namer_(rec_.run) : std::string("replay");
  state_ = State::Arming;
}

void Recorder::EndRun(nlohmann::ordered_json result) {
  if (!lastResult_.is_null()) return;  // a run ends once; leaving it afterwards is no second end
  lastResult_ = result;
  if (state_ != State::Recording) return;
  rec_.result = std::move(result);
  state_ = State::Ending;
}

void Recorder::Abandon(nlohmann::ordered_json result) {
  if (state_ == State::Arming) {
    Reset();
    return;
  }
  if (state_ != State::Recording && state_ != State::Ending) return;
  if (state_ == State::Recording) rec_.result = CutShort(std::move(result));
  Checkpoints(true);
  Finish();
}

nlohmann::ordered_json Recorder::CutShort(nlohmann::ordered_json result) const {
  if (summary_) summary_(result);
  result["cutShort"] = true;
  return result;
}

// The start is taken where the set-up frame ends: the clocks, what is held and the store are
// exactly what the next frame starts from.
void Recorder::Start() {
  StartClocks& c = rec_.clocks;
  c.time = Time::time();
  c.realtime = Time::realtimeSinceStartup();
  c.accumulator = Runtime::TimeSinceFixedStep();
  c.frameCount = Time::frameCount();
  c.timeScale = Time::timeScale();
  c.localTime = Clock::Now().ToString();
  rec_.held = Input::HeldNow();
  for (const auto& [key, value] : PlayerPrefs::Store().Entries()) {
    if (const int* i = std::get_if<int>(&value)) {
      rec_.store[key] = *i;
    } else {
      rec_.store[key] = std::get<std::string>(value);
    }
  }
  // A fresh seed from here on, kept: any draw the run makes is the same on playback.
  rec_.seed = static_cast<std::uint64_t>(Random::Range(0, 1 << 30)) << 30 |
              static_cast<std::uint64_t>(Random::Range(0, 1 << 30));
  Random::Seed(rec_.seed);
  // Room for a few minutes up front, so a run rarely grows its lists while it plays.
  rec_.frames.reserve(4 * 60 * 60);
  rec_.ops.reserve(8192);
  rec_.checkpoints.reserve(256);
  pending_.reserve(64);
  startTime_ = c.time;
  nextSecond_ = 1;
  pending_.clear();
  state_ = State::Recording;
}

void Recorder::OnInput(const InputOp& op) {
  if (state_ != State::Recording) return;
  // Only where the pointer or stick ends up before the frame matters, not each step on the way.
  if (!pending_.empty() &&
      (op.kind == InputOp::Kind::Move || op.kind == InputOp::Kind::Stick || op.kind == InputOp::Kind::Axis) &&
      pending_.back().kind == op.kind) {
    pending_.back() = op;
    return;
  }
  pending_.push_back(op);
}

void Recorder::FrameStarts(double seconds) {
  if (state_ != State::Recording) return;
  RecordedFrame f;
  f.seconds = seconds;
  f.firstOp = static_cast<std::uint32_t>(rec_.ops.size());
  f.opCount = static_cast<std::uint32_t>(pending_.size());
  rec_.ops.insert(rec_.ops.end(), pending_.begin(), pending_.end());
  pending_.clear();
  rec_.frames.push_back(f);
}

void Recorder::Checkpoints(bool final) {
  if (rec_.frames.empty()) return;
  const auto frame = static_cast<std::uint32_t>(rec_.frames.size() - 1);
  if (const std::uint32_t s = DueSecond(Time::time() - startTime_, nextSecond_)) {
    rec_.checkpoints.push_back({s, frame, StateHash()});
    nextSecond_ = s + 1;
  }
  if (final) rec_.checkpoints.push_back({0, frame, StateHash()});
}

void Recorder::Finish() {
  Recording done = std::move(rec_);
  const std::string name = name_;
  Reset();
  lastFinished_ = name;
  if (sink_) sink_(std::move(done), name);
}

void Recorder::OnFrameCleared() {
  switch (state_) {
    case State::Idle:
      return;
    case State::Arming:
      Start();
      return;
    case State::Recording:
      Checkpoints(false);
      return;
    case State::Ending:
      Checkpoints(true);
      Finish();
      return;
  }
}

}  // namespace engine
