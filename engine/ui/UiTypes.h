#pragma once
// Small value types of the UI: rectangles in canvas reference pixels (1920 x 1080, origin top left,
// y down), text style and image fill as the painter receives them.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectF&) const = default;
  constexpr Vec2 centre() const { return {x + w / 2, y + h / 2}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr RectF Inflated(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 36;  // reference pixels
  Color color = Color::white();
  HAlign hAlign = HAlign::Centre;
  VAlign vAlign = VAlign::Middle;
  bool bold = false;
  bool wrap = false;        // break lines at the rect's width
  bool autoShrink = false;  // the painter lowers the size (down to minFontSize) until the text fits
  float minFontSize = 12;
  // Lets a painter cache the rendered text per widget: `revision` changes whenever text or style do.
  const void* key = nullptr;
  std::uint32_t revision = 0;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Radial360 };

struct ImageFill {
  ImageType type = ImageType::Simple;
  FillMethod method = FillMethod::Horizontal;
  float amount = 1;  // 0..1 of the image shown, from the left (Horizontal) or clockwise from the top
};

constexpr Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
