#pragma once
// Which of the 32 collision layers ignore each other. Symmetric; everything collides by default.
#include <array>
#include <cstdint>

namespace engine {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;
  static constexpr bool Valid(int layer) { return layer >= 0 && layer < kLayers; }

  bool Ignored(int a, int b) const { return (rows_[Index(a)] >> Index(b)) & 1u; }
  // Returns whether anything changed.
  bool Set(int a, int b, bool ignore) {
    if (Ignored(a, b) == ignore) return false;
    Flip(a, b, ignore);
    Flip(b, a, ignore);
    return true;
  }
  void Clear() { rows_.fill(0); }

 private:
  static unsigned Index(int layer) { return static_cast<unsigned>(layer) & 31u; }
  void Flip(int row, int column, bool on) {
    const std::uint32_t bit = 1u << Index(column);
    rows_[Index(row)] = on ? rows_[Index(row)] | bit : rows_[Index(row)] & ~bit;
  }
  std::array<std::uint32_t, kLayers> rows_{};
};

}  // namespace engine
