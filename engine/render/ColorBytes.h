#pragma once
// Colours are floats in 0..1 in the engine; SDL wants bytes.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

constexpr std::uint8_t ColorByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

constexpr Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
