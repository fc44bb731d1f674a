#pragma once
// Picks the visual state of its object from named bool and float parameters and plays that state's
// frames on the object's SpriteRenderer. States are tried in the order they were added; the first
// whose condition holds wins (the current one stays when none does). Advances in scaled time after
// the behaviours' Update, so parameters set this frame show this frame.
//
// Names are resolved when the scene is built: per-frame code uses ParameterId from Id(); the string
// overloads work too but look the name up each call.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorState.h"
#include "engine/render/SpriteAssets.h"

namespace engine {

class SpriteRenderer;

class Animator : public BehaviourOf<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other);

  // --- building. A parameter that a condition names is added by AddState if it is not there yet.
  ParameterId AddBool(std::string_view name, bool initial = false);
  ParameterId AddFloat(std::string_view name, float initial = 0);
  // Interns the frames and resolves the condition's names. Returns the state's index.
  int AddState(AnimatorState state);

  // Invalid id for an unknown name.
  ParameterId Id(std::string_view name) const;

  // --- parameters. An unknown name or id, or one of the other kind, logs an error (once per name)
  // and changes nothing / reads false or 0.
  // Inline: the game sets its parameters every frame.
  void SetBool(ParameterId id, bool value) {
    if (Valid(id, Kind::Bool)) Store(id, value ? 1.f : 0.f);
  }
  bool GetBool(ParameterId id) const {
    return Valid(id, Kind::Bool) && parameters_[static_cast<size_t>(id.index)].value != 0;
  }
  void SetFloat(ParameterId id, float value) {
    if (Valid(id, Kind::Float)) Store(id, value);
  }
  float GetFloat(ParameterId id) const {
    return Valid(id, Kind::Float) ? parameters_[static_cast<size_t>(id.index)].value : 0.f;
  }
  void SetBool(std::string_view name, bool value) { SetBool(Checked(name, Kind::Bool), value); }
  bool GetBool(std::string_view name) const { return GetBool(Checked(name, Kind::Bool)); }
  void SetFloat(std::string_view name, float value) { SetFloat(Checked(name, Kind::Float), value); }
  float GetFloat(std::string_view name) const { return GetFloat(Checked(name, Kind::Float)); }

  // --- state
  int stateCount() const { return static_cast<int>(states_.size()); }
  const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)].state; }
  // The state's frames as interned sprites.
  const std::vector<SpriteId>& frames(int index) const { return states_[static_cast<size_t>(index)].sprites; }
  int currentState() const { return current_; }  // -1 before the first evaluation or without states
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  float stateTime() const { return stateTime_; }  // seconds in the current state
  int currentFrame() const { return frame_; }
  // A state that does not loop has shown its last frame for a whole frame time.
  bool stateFinished() const;
  // The state the parameters select now, without switching to it.
  int SelectState() const;

  // Chooses the state, advances `seconds`, and shows the frame. LateUpdate calls it.
  void Evaluate(float seconds);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  enum class Kind { Bool, Float };
  struct Parameter {
    std::string name;
    Kind kind;
    float value;
  };
  ParameterId Add(std::string_view name, Kind kind, float initial);
  ParameterId Checked(std::string_view name, Kind kind) const;
  bool Valid(ParameterId id, Kind kind) const {
    if (id.valid() && static_cast<size_t>(id.index) < parameters_.size() &&
        parameters_[static_cast<size_t>(id.index)].kind == kind) [[likely]] {
      return true;
    }
    ReportInvalid(id, kind);
    return false;
  }
  void ReportInvalid(ParameterId id, Kind kind) const;
  // Most frames set the parameters to what they were: then the state chosen last still holds.
  void Store(ParameterId id, float value) {
    float& held = parameters_[static_cast<size_t>(id.index)].value;
    if (held == value) return;  // -0 and 0 pass every test alike; NaN never equals and is stored
    held = value;
    selectionStale_ = true;
  }
  void Report(std::string_view what) const;
  bool Holds(const AnimatorCondition& c) const;
  void Show();

  std::vector<Parameter> parameters_;
  struct Built {
    AnimatorState state;
    std::vector<SpriteId> sprites;
  };
  std::vector<Built> states_;
  int current_ = -1;
  // What SelectState gave last, until a parameter or the states change; a copy selects afresh.
  bool selectionStale_ = true;
  int selected_ = -1;
  float stateTime_ = 0;
  int frame_ = 0;
  SpriteRenderer* target_ = nullptr;  // this object's own renderer; not copied
  mutable std::vector<std::string> reported_;
};

}  // namespace engine
