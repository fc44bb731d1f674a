#include "Scripts/Utils/Layers.h"

#include "engine/physics/Physics2D.h"

static_assert(Layers::kCount == engine::Physics2D::kLayerCount);

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
  engine::Physics2D::IgnoreLayerCollision(a, b, ignore);
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
  return engine::Physics2D::GetIgnoreLayerCollision(a, b);
}

void Layers::Reset() {
  // Pair by pair rather than Physics2D::Reset, which would also forget every body.
  for (int a = 0; a < kCount; ++a) {
    for (int b = a; b < kCount; ++b) engine::Physics2D::IgnoreLayerCollision(a, b, false);
  }
}
