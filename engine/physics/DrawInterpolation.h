#pragma once
// Where drawing puts moving bodies between physics steps. Physics steps at 50 Hz and frames come at
// 60 Hz or more; drawn at their last step's pose, balls would stand still every few frames. Drawn
// instead between their last two steps' poses, they move evenly. Only the drawing moves: transforms,
// bodies and everything the game reads keep the simulation's own state.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Transform;

class DrawInterpolation {
 public:
  // Once per drawn frame, before any Position call: each body's offset for this frame. Allocates
  // only when there are more object slots than ever before.
  static void Prepare();
  // Where to draw a transform's origin: its world position, moved with its own body or, failing
  // that, with its nearest parent's body.
  static Vec2 Position(const Transform& t);

 private:
  static inline std::vector<Vec2> offsetBySlot_;
  static inline std::vector<std::uint32_t> frameBySlot_;  // the Prepare that wrote the slot
  static inline std::uint32_t frame_ = 0;
};

}  // namespace engine
