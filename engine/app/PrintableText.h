#pragma once
// Text from outside (script lines, file names, options) shown back in a message: it must not be able
// to drive the terminal or run on for a screen.
#include <cstddef>
#include <string>

namespace engine {

// `text` fit for one line of a message: control characters and every byte outside printable ASCII
// as \xNN, cut with "..." so the result stays within `limit` characters.
std::string PrintableLine(const std::string& text, std::size_t limit = 80);

}  // namespace engine
