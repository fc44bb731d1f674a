/*
 * Makes one circle piece in the body's frame.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::BuildShapes(const ColliderFrame& frame, ShapePiece* out) const {
  // Absolute values let mirrored axes count: scale (2, -3) turns radius 0.5 into 1.5.
  const float scale = std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
  out[0].kind = ShapePiece::Kind::Circle;
  out[0].center = frame.Map(offset());
  out[0].radius = std::max(std::fabs(radius_) * scale, kMinShapeExtent);
}

}  // namespace engine
