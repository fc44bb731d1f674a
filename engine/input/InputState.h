#pragma once
// Input's state, shared by the queries and the SDL event translation. Engine-internal.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/InputOp.h"
#include "engine/input/Key.h"

namespace engine::input_detail {

// Who holds a key or button; it is held while any source holds it.
enum Source : std::uint8_t {
  kKeyboard = 1,
  kKeyboardAlt = 2,  // a second physical key for the same name (AC_BACK, keypad Enter)
  kInjected = 4,
  kGamepad = 8,
  kMouse = 16,
  kTouch = 32,
  kGamepadAlt = 64,  // the gamepad's BACK, which shares Escape with B
};

struct ButtonState {
  std::uint8_t held = 0;  // Source bits
  bool down = false;      // went down this frame
  bool up = false;        // went up this frame

  // True when it raised this frame's down or up flag.
  bool Set(std::uint8_t source, bool pressed) {
    const bool before = held != 0;
    held = pressed ? static_cast<std::uint8_t>(held | source) : static_cast<std::uint8_t>(held & ~source);
    const bool after = held != 0;
    if (before == after) return false;
    (after ? down : up) = true;
    return true;
  }
};

static_assert(kKeyCount <= 256, "a raised key's index fits a byte");
inline constexpr int kPointerButtons = 3;
inline constexpr int kAxisKeys = 4;

// The keys that push an axis one way; unused slots hold Key::Count.
struct AxisKeys {
  std::array<Key, kAxisKeys> negative{Key::Left, Key::A, Key::PadLeft, Key::Count};
  std::array<Key, kAxisKeys> positive{Key::Right, Key::D, Key::PadRight, Key::Count};
};

struct State {
  std::array<ButtonState, kKeyCount> keys{};
  // The keys whose down or up flag is set, for the frame's end to clear; more than it has room for
  // and the whole table is cleared.
  std::array<std::uint8_t, 8> raisedKeys{};
  std::size_t raisedCount = 0;
  void KeyRaised(std::size_t index) {
    if (raisedCount < raisedKeys.size()) raisedKeys[raisedCount] = static_cast<std::uint8_t>(index);
    ++raisedCount;
  }
  std::array<ButtonState, kPointerButtons> pointer{};
  // Canvas pixels, on the 1/16 grid InputOp keeps: what the game reads does not depend on the
  // window's size, so a recording plays back the same in any window and headless.
  Vec2 pointerCanvas{};
  Vec2 wentDownAt{}, wentUpAt{};  // button 0: a press and release in one frame keep both
  float stickX = 0;               // after the dead zone
  float injectedAxis = 0;
  bool fingerDown = false;
  std::int64_t primaryFinger = 0;
  Vec2 mouseScale{1, 1};
  AxisKeys horizontal{};
  bool focused = true;
  bool minimised = false;
  bool wentToBackground = false;  // this frame
};

State& GetState();
// Every change from outside goes through Apply (which also hands it to a recorder), as InputOps.
void SetKey(Key key, std::uint8_t source, bool down);
// Moves the pointer to `canvas` and sets the button; records where button 0 went down or up.
void SetPointer(int button, std::uint8_t source, bool pressed, Vec2 canvas);
void MovePointer(Vec2 canvas);
void SetStick(float x);
void SetFocus(bool focused, bool minimised);
void ReleaseSource(std::uint8_t source);
void Submit(const InputOp& op);  // through the door: recorded, or dropped during a playback
void Apply(const InputOp& op);   // straight into the state
void SetListener(InputListener* listener);
InputListener* Listener();
void SetPlaybackOnly(bool on);
bool PlaybackOnly();
void PlayBack(const InputOp& op);

}  // namespace engine::input_detail
