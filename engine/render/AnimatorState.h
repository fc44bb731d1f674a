#pragma once
// What the scene builder gives an Animator: parameters tested by conditions, and states, each a
// strip of sprite frames played at a rate, chosen when its condition holds.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Index of a parameter in its Animator. Copies of an animator keep the same ids.
struct ParameterId {
  int index = -1;
  constexpr bool valid() const { return index >= 0; }
  constexpr bool operator==(const ParameterId&) const = default;
};

enum class FloatTest { Greater, Less, Equal, NotEqual };

// All listed tests must hold; no tests at all always holds (a fallback state).
struct AnimatorCondition {
  struct BoolCheck {
    std::string name;
    bool value = true;
    ParameterId id{};  // filled in when the state is added
  };
  struct FloatCheck {
    std::string name;
    FloatTest test = FloatTest::Greater;
    float threshold = 0;
    ParameterId id{};
  };
  std::vector<BoolCheck> bools;
  std::vector<FloatCheck> floats;

  AnimatorCondition& When(std::string_view boolName, bool value = true) {
    BoolCheck& c = bools.emplace_back();
    c.name = boolName;
    c.value = value;
    return *this;
  }
  AnimatorCondition& When(std::string_view floatName, FloatTest test, float threshold) {
    FloatCheck& c = floats.emplace_back();
    c.name = floatName;
    c.test = test;
    c.threshold = threshold;
    return *this;
  }
};

// Built in one expression, e.g.
//   AnimatorState("walk", {"player/walk1.svg", "player/walk2.svg"}, 10).When("Speed", FloatTest::Greater,
//   0.1f)
struct AnimatorState {
  std::string name;
  std::vector<std::string> frames;  // sprite paths, e.g. "player/walk1.svg"
  float framesPerSecond = 8;
  bool loop = true;           // otherwise the last frame holds
  std::optional<bool> flipX;  // set on the SpriteRenderer while in this state
  AnimatorCondition condition;

  AnimatorState() = default;
  AnimatorState(std::string name_, std::vector<std::string> frames_, float framesPerSecond_ = 8,
                bool loop_ = true)
      : name(std::move(name_)), frames(std::move(frames_)), framesPerSecond(framesPerSecond_), loop(loop_) {}

  AnimatorState& Once() {
    loop = false;
    return *this;
  }
  AnimatorState& Flip(bool flip) {
    flipX = flip;
    return *this;
  }
  AnimatorState& When(std::string_view boolName, bool value = true) {
    condition.When(boolName, value);
    return *this;
  }
  AnimatorState& When(std::string_view floatName, FloatTest test, float threshold) {
    condition.When(floatName, test, threshold);
    return *this;
  }
};

}  // namespace engine
