/*
 * Turns each byte into a whole piece, itself or a four-character escape such as \x1b, so the cut
 * never lands inside an escape.
 */
#include "engine/app/PrintableText.h"

#include <cstdio>
#include <cstring>

namespace engine {

std::string PrintableLine(const std::string& text, std::size_t limit) {
  std::string out;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    char piece[5] = {ch, '\0'};
    if (byte < 0x20 || byte >= 0x7f) std::snprintf(piece, sizeof piece, "\\x%02x", byte);
    if (out.size() + std::strlen(piece) > limit) return out + "...";
    out += piece;
  }
  return out;
}

}  // namespace engine
