#pragma once
// A capsule of `size` (the whole outline, caps included) around `offset`, standing (Vertical) or
// lying (Horizontal): two circles joined by a box, three fixtures on one body, reported as one collider.
#include "engine/physics/Collider2D.h"

namespace engine {

class CapsuleCollider2D : public BehaviourOf<CapsuleCollider2D, Collider2D> {
 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(Vec2 size, CapsuleDirection direction) : size_(size), direction_(direction) {}

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
  }
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
  }

  int shapeCount() const override { return 3; }
  void BuildShapes(const ColliderFrame& frame, ShapePiece* out) const override;

 private:
  Vec2 size_{0.5f, 1};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine
