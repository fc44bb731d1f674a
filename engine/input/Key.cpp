#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space", "W", "A", "D", "Left", "Right", "Up", "Down", "Escape", "Return", "F11", "F12"};
}

std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace engine
