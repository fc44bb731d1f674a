#pragma once
// The keys the game and the automation script know by name: keyboard keys a player may bind, and the
// gamepad's buttons. The back key is Escape, fed also by the phone's back key and the gamepad's B and
// BACK; those have no key of their own.
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  // The first twelve keep their numbers: scripts and the autoplay bot have always used them.
  Space,
  W,
  A,
  D,
  Left,
  Right,
  Up,
  Down,
  Escape,
  Return,
  F11,
  F12,
  P,
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  Q,
  R,
  S,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  // Gamepad. The stick's four directions and the triggers read as buttons past half way.
  PadA,
  PadX,
  PadY,
  PadStart,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftTrigger,
  PadRightTrigger,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  PadLeftStick,
  PadRightStick,
  StickLeft,
  StickRight,
  StickUp,
  StickDown,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Space", "W", ..., "PadA", "StickLeft" as the script writes them; nullopt for anything else.
std::optional<Key> KeyFromName(std::string_view name);
// The script name of a key; "" for Key::Count.
std::string_view KeyName(Key key);
// What a player reads on the controls screen ("Space", "Left arrow", "A button").
std::string_view KeyLabel(Key key);
// Keys fed by a gamepad.
bool IsGamepadKey(Key key);

}  // namespace engine
