/*
 * Translates between Key values, script names and player-facing labels through one constant table
 * indexed by the enum's number. Name and label lookups go through Find, which turns a key outside
 * the table into null and so into an empty view. The reverse lookup scans the same table, so both
 * directions agree. Nothing here changes at run time, and the returned views point at string
 * literals, so callers may keep them.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

struct Names {
  std::string_view name;
  std::string_view label;
};

// Row order must match the Key enum exactly: a swapped row still compiles but names the wrong key.
// A missing row leaves blank entries at the end.
constexpr std::array<Names, kKeyCount> kNames = {{
    {"Space", "Space"},
    {"W", "W"},
    {"A", "A"},
    {"D", "D"},
    {"Left", "Left arrow"},
    {"Right", "Right arrow"},
    {"Up", "Up arrow"},
    {"Down", "Down arrow"},
    {"Escape", "Escape"},
    {"Return", "Return"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"P", "P"},
    {"B", "B"},
    {"C", "C"},
    {"E", "E"},
    {"F", "F"},
    {"G", "G"},
    {"H", "H"},
    {"I", "I"},
    {"J", "J"},
    {"K", "K"},
    {"L", "L"},
    {"M", "M"},
    {"N", "N"},
    {"O", "O"},
    {"Q", "Q"},
    {"R", "R"},
    {"S", "S"},
    {"T", "T"},
    {"U", "U"},
    {"V", "V"},
    {"X", "X"},
    {"Y", "Y"},
    {"Z", "Z"},
    {"0", "0"},
    {"1", "1"},
    {"2", "2"},
    {"3", "3"},
    {"4", "4"},
    {"5", "5"},
    {"6", "6"},
    {"7", "7"},
    {"8", "8"},
    {"9", "9"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
    {"LeftShift", "Left Shift"},
    {"RightShift", "Right Shift"},
    {"LeftCtrl", "Left Ctrl"},
    {"RightCtrl", "Right Ctrl"},
    {"LeftAlt", "Left Alt"},
    {"RightAlt", "Right Alt"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"PadA", "A button"},
    {"PadX", "X button"},
    {"PadY", "Y button"},
    {"PadStart", "Start"},
    {"PadLeftShoulder", "Left bumper"},
    {"PadRightShoulder", "Right bumper"},
    {"PadLeftTrigger", "Left trigger"},
    {"PadRightTrigger", "Right trigger"},
    {"PadUp", "D-pad up"},
    {"PadDown", "D-pad down"},
    {"PadLeft", "D-pad left"},
    {"PadRight", "D-pad right"},
    {"PadLeftStick", "Left stick press"},
    {"PadRightStick", "Right stick press"},
    {"StickLeft", "Stick left"},
    {"StickRight", "Stick right"},
    {"StickUp", "Stick up"},
    {"StickDown", "Stick down"},
}};

const Names* Find(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? &kNames[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

// Exact, case-sensitive match on the name, not the label: "0" is found at index 35 and gives
// Key::Num0, while "Left arrow" gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kNames[static_cast<size_t>(i)].name == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  const Names* n = Find(key);
  return n ? n->name : std::string_view{};
}

std::string_view KeyLabel(Key key) {
  const Names* n = Find(key);
  return n ? n->label : std::string_view{};
}

// Relies on the gamepad keys being the enum's last block; a keyboard key added after PadA would
// count as one.
bool IsGamepadKey(Key key) {
  return key >= Key::PadA && key < Key::Count;
}

}  // namespace engine
