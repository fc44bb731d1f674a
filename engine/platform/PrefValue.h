#pragma once
// One preference: an integer or a text. The type is part of the value (and of its SQLite row).
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, std::string>;

}  // namespace engine
