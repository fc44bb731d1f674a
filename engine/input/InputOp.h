#pragma once
// One change to what the player holds, as the input layer applies it. Every source (keyboard, mouse,
// touch, gamepad, the script and the bot) ends up as these, so a run's input is exactly the list of
// ops before each frame: what a recording keeps and what its playback applies again.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

struct InputOp {
  enum class Kind : std::uint8_t { Key, Pointer, Move, Stick, Axis, Focus, Release };
  static constexpr int kKinds = 7;
  // Canvas positions are kept on a 1/16 pixel grid: finer than any screen shows, and small to store.
  static constexpr float kCanvasGrid = 16;

  Kind kind = Kind::Key;
  std::uint8_t index = 0;   // Key: the key; Pointer: the button
  std::uint8_t source = 0;  // Key, Pointer: who holds it (input_detail::Source bits); Release: the mask
  bool down = false;        // Key, Pointer: pressed; Focus: focused
  bool flag = false;        // Focus: minimised
  Vec2 canvas{};            // Pointer, Move: on the grid
  float value = 0;          // Stick, Axis: -1..1

  static float OnGrid(float v) { return std::round(v * kCanvasGrid) / kCanvasGrid; }
  static InputOp OfKey(Key key, std::uint8_t source, bool down) {
    InputOp op;
    op.kind = Kind::Key;
    op.index = static_cast<std::uint8_t>(key);
    op.source = source;
    op.down = down;
    return op;
  }
  static InputOp OfPointer(int button, std::uint8_t source, bool down, Vec2 canvas) {
    InputOp op;
    op.kind = Kind::Pointer;
    op.index = static_cast<std::uint8_t>(button);
    op.source = source;
    op.down = down;
    op.canvas = {OnGrid(canvas.x), OnGrid(canvas.y)};
    return op;
  }
  static InputOp OfMove(Vec2 canvas) {
    InputOp op;
    op.kind = Kind::Move;
    op.canvas = {OnGrid(canvas.x), OnGrid(canvas.y)};
    return op;
  }
  static InputOp OfValue(Kind kind, float value) {
    InputOp op;
    op.kind = kind;
    op.value = value;
    return op;
  }
  static InputOp OfFocus(bool focused, bool minimised) {
    InputOp op;
    op.kind = Kind::Focus;
    op.down = focused;
    op.flag = minimised;
    return op;
  }
  static InputOp OfRelease(std::uint8_t mask) {
    InputOp op;
    op.kind = Kind::Release;
    op.source = mask;
    return op;
  }
  bool operator==(const InputOp&) const = default;
};

}  // namespace engine
