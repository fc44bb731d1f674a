/*
 * Picks one of an ordered list of states from named parameters and shows that state's current
 * frame on the object's SpriteRenderer. AddState ties each condition to parameter ids up front, so
 * that Evaluate can test conditions by index. Evaluate selects a state, advances or restarts its
 * clock, turns the time into a frame number and hands over to Show. Bools and floats share one
 * float store, told apart by their kind.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// target_ is not copied: carried over, it would make the copy draw into the original's
// SpriteRenderer.
Animator::Animator(const Animator& other)
    : BehaviourOf<Animator>(other),
      parameters_(other.parameters_),
      states_(other.states_),
      current_(other.current_),
      stateTime_(other.stateTime_),
      frame_(other.frame_) {}

// A known name keeps its present value and `initial` is ignored. If a state's condition has
// already registered "speed" at 0, a later AddFloat("speed", 2) returns the same id and leaves it
// at 0, so add parameters with other starting values before the states that test them.
ParameterId Animator::Add(std::string_view name, Kind kind, float initial) {
  if (const ParameterId id = Id(name); id.valid()) {
    if (parameters_[static_cast<size_t>(id.index)].kind != kind) {
      Log::Error("Animator: parameter '" + std::string(name) + "' is used both as a bool and as a float");
    }
    return id;
  }
  parameters_.push_back({std::string(name), kind, initial});
  selectionStale_ = true;
  return {static_cast<int>(parameters_.size()) - 1};
}

ParameterId Animator::AddBool(std::string_view name, bool initial) {
  return Add(name, Kind::Bool, initial ? 1.f : 0.f);
}
ParameterId Animator::AddFloat(std::string_view name, float initial) {
  return Add(name, Kind::Float, initial);
}

// The order of calls is the priority: SelectState takes the first state that holds.
int Animator::AddState(AnimatorState state) {
  for (auto& check : state.condition.bools) check.id = Add(check.name, Kind::Bool, 0);
  for (auto& check : state.condition.floats) check.id = Add(check.name, Kind::Float, 0);
  Built built;
  // Reads the frame names before `state` is moved from below.
  for (const std::string& frame : state.frames) built.sprites.push_back(SpriteAssets::Intern(frame));
  built.state = std::move(state);
  states_.push_back(std::move(built));
  selectionStale_ = true;
  return static_cast<int>(states_.size()) - 1;
}

ParameterId Animator::Id(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return {static_cast<int>(i)};
  }
  return {};
}

// Each distinct message is logged once per animator, so a wrong name looked up every frame does
// not flood the log.
void Animator::Report(std::string_view what) const {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.emplace_back(what);
  Log::Error("Animator: " + std::string(what));
}

ParameterId Animator::Checked(std::string_view name, Kind kind) const {
  const ParameterId id = Id(name);
  if (!id.valid()) {
    Report("no parameter named '" + std::string(name) + "'");
  } else if (parameters_[static_cast<size_t>(id.index)].kind != kind) {
    Report("parameter '" + std::string(name) + "' is not a " + (kind == Kind::Bool ? "bool" : "float"));
    return {};
  }
  return id;
}

void Animator::ReportInvalid(ParameterId id, Kind kind) const {
  // An invalid id stays silent; one that came from Checked has been reported there already.
  if (id.valid())
    Report("parameter id " + std::to_string(id.index) + " is not a " +
           (kind == Kind::Bool ? "bool" : "float"));
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].state.name : none;
}

// Every check must pass, so an empty condition always holds and hides the states added after it.
bool Animator::Holds(const AnimatorCondition& c) const {
  for (const auto& check : c.bools) {
    if ((parameters_[static_cast<size_t>(check.id.index)].value != 0) != check.value) return false;
  }
  for (const auto& check : c.floats) {
    const float v = parameters_[static_cast<size_t>(check.id.index)].value;
    bool ok = false;
    switch (check.test) {
      case FloatTest::Greater:
        ok = v > check.threshold;
        break;
      case FloatTest::Less:
        ok = v < check.threshold;
        break;
      case FloatTest::Equal:
        ok = v == check.threshold;
        break;
      case FloatTest::NotEqual:
        ok = v != check.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

int Animator::SelectState() const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (Holds(states_[i].state.condition)) return static_cast<int>(i);
  }
  // Nothing holds: stay in the current state, or begin with the first one if none was chosen yet;
  // -1 means there are no states.
  return current_ >= 0 ? current_ : (states_.empty() ? -1 : 0);
}

// Four frames at 10 per second finish at 0.4 s, though the last frame is on show from 0.3 s.
// Looping states, and those without frames or speed, never finish.
bool Animator::stateFinished() const {
  if (current_ < 0) return false;
  const Built& b = states_[static_cast<size_t>(current_)];
  if (b.state.loop || b.sprites.empty() || b.state.framesPerSecond <= 0) return false;
  return stateTime_ * b.state.framesPerSecond >= static_cast<float>(b.sprites.size());
}

void Animator::Evaluate(float seconds) {
  // With the same parameters the same state wins; with none holding, the current one stays, which
  // is the one chosen last.
  if (selectionStale_) {
    selected_ = SelectState();
    selectionStale_ = false;
  }
  const int next = selected_;
  if (next < 0) return;
  if (next != current_) {
    current_ = next;
    // A new state starts at its first frame whatever `seconds` is; choosing the current state
    // again does not restart it.
    stateTime_ = 0;
  } else {
    stateTime_ += seconds;
  }
  const Built& b = states_[static_cast<size_t>(current_)];
  const AnimatorState& s = b.state;
  const int count = static_cast<int>(b.sprites.size());
  if (count == 0) {
    frame_ = 0;
  } else {
    const double step =
        std::floor(static_cast<double>(stateTime_) * static_cast<double>(std::max(0.f, s.framesPerSecond)));
    // Capped before the cast, since converting a double too large for the integer type is
    // undefined.
    const long long n = static_cast<long long>(std::min(step, 1e15));
    // With n = 9 and four frames, a looping state shows frame 1 and any other holds its last,
    // frame 3.
    frame_ = s.loop ? static_cast<int>(n % count) : static_cast<int>(std::min<long long>(n, count - 1));
  }
  Show();
}

void Animator::Show() {
  // Looked up again on each call until a renderer is found.
  if (!target_) target_ = gameObject().GetComponent<SpriteRenderer>();
  if (!target_) return;
  const Built& b = states_[static_cast<size_t>(current_)];
  if (!b.sprites.empty()) target_->SetSprite(b.sprites[static_cast<size_t>(frame_)]);
  // A state that sets no flipX leaves the renderer's flip as it was.
  if (b.state.flipX) target_->SetFlipX(*b.state.flipX);
}

void Animator::OnEnable() {
  // Zero seconds shows the right frame at once without advancing the animation.
  Evaluate(0);
}
void Animator::LateUpdate() {
  Evaluate(Time::deltaTime());
}

}  // namespace engine
