#pragma once
// Finds the game's font files through fontconfig. The game draws with DejaVu Sans, regular and
// bold, from Debian's fonts-dejavu-core.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FontFiles {
  std::string regular;  // empty: not found
  std::string bold;     // empty: not found (regular is used instead)
};

// The file fontconfig picks for `family` (bold or not), only if it really is that family:
// fontconfig otherwise falls back to any font at all.
std::optional<std::string> FindFontFile(std::string_view family, bool bold);
// DejaVu Sans regular and bold. Takes the look-up StartFindingGameFonts began, if there is one.
FontFiles FindGameFonts();
// Begins FindGameFonts' look-up on a thread of its own: reading fontconfig's configuration takes
// milliseconds a window's start can spend making its renderer meanwhile.
void StartFindingGameFonts();

}  // namespace engine
