#pragma once
// The keys the game and the automation script know by name. Each one may be fed by several physical
// inputs (Escape also by the phone's back key and the gamepad's BACK, Return by the gamepad's A).
#include <optional>
#include <string_view>

namespace engine {

enum class Key { Space, W, A, D, Left, Right, Up, Down, Escape, Return, F11, F12, Count };

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Space", "W", ..., "F12" as the script writes them; nullopt for anything else.
std::optional<Key> KeyFromName(std::string_view name);
// The script name of a key; "" for Key::Count.
std::string_view KeyName(Key key);

}  // namespace engine
