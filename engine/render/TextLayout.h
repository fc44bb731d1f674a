#pragma once
// Line breaking for SDL_ttf, which draws one line at a time: explicit newlines, then words wrapped to
// a width, then over-long words cut between characters.
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// Width in pixels of a piece of text.
using MeasureText = std::function<int(std::string_view)>;

// The lines of `text` no wider than `maxWidth` (0: no wrapping). Views into `text`. Spaces at a
// break are dropped; empty lines are kept (they still take a line's height).
std::vector<std::string_view> WrapText(std::string_view text, int maxWidth, const MeasureText& measure);

}  // namespace engine
