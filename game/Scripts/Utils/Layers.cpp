#include "Scripts/Utils/Layers.h"

#include <bitset>

namespace {

std::bitset<Layers::kCount * Layers::kCount>& Matrix() {
  static std::bitset<Layers::kCount * Layers::kCount> ignored;
  return ignored;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::kCount; }

}  // namespace

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return;
  // The pair is symmetric: (a, b) and (b, a) are one switch.
  Matrix().set(static_cast<size_t>(a * kCount + b), ignore);
  Matrix().set(static_cast<size_t>(b * kCount + a), ignore);
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
  return Valid(a) && Valid(b) && Matrix().test(static_cast<size_t>(a * kCount + b));
}

void Layers::Reset() { Matrix().reset(); }
