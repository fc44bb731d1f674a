#pragma once
// An axis-aligned box (in the object's own axes) of `size` around `offset`.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public BehaviourOf<BoxCollider2D, Collider2D> {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) : size_(size) {}

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
  }

  int shapeCount() const override { return 1; }
  void BuildShapes(const ColliderFrame& frame, ShapePiece* out) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
