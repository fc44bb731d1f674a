#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider2D::BuildShapes(const ColliderFrame& frame, ShapePiece* out) const {
  const float width = std::fabs(size_.x * frame.scale.x);
  const float height = std::fabs(size_.y * frame.scale.y);
  const bool vertical = direction_ == CapsuleDirection::Vertical;
  // The caps' radius is half the short side; a capsule shorter than wide is just a circle.
  const float radius = std::max((vertical ? width : height) / 2, kMinShapeExtent);
  const float halfSpan = std::max((vertical ? height : width) / 2 - radius, 0.0f);
  const Vec2 center = frame.Map(offset());
  const Vec2 axis = frame.Rotate(vertical ? Vec2{0, 1} : Vec2{1, 0});

  out[0].kind = ShapePiece::Kind::Box;
  out[0].center = center;
  out[0].angle = frame.angle;
  // The box's skin would stick out past the caps; keep the sides flush with them.
  const float side = std::max(radius - kPolygonSkin, kMinShapeExtent);
  const float spanExtent = std::max(halfSpan, kMinShapeExtent);
  out[0].halfExtents = vertical ? Vec2{side, spanExtent} : Vec2{spanExtent, side};
  for (int end = 0; end < 2; ++end) {
    ShapePiece& cap = out[1 + end];
    cap.kind = ShapePiece::Kind::Circle;
    cap.center = center + axis * (end == 0 ? halfSpan : -halfSpan);
    cap.radius = radius;
  }
}

}  // namespace engine
