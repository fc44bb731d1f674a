#pragma once
// A circle around `offset`; under a non-uniform scale its radius follows the larger axis.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public BehaviourOf<CircleCollider2D, Collider2D> {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

  int shapeCount() const override { return 1; }
  void BuildShapes(const ColliderFrame& frame, ShapePiece* out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
