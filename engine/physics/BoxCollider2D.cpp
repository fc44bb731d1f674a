/*
 * Makes one box in the body's frame from the size, offset and scale.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider2D::BuildShapes(const ColliderFrame& frame, ShapePiece* out) const {
  out[0].kind = ShapePiece::Kind::Box;
  out[0].center = frame.Map(offset());
  // A mirrored scale still gives positive extents: width 2 at scale -3 gives 3.
  out[0].halfExtents = {std::max(std::fabs(size_.x * frame.scale.x) / 2, kMinShapeExtent),
                        std::max(std::fabs(size_.y * frame.scale.y) / 2, kMinShapeExtent)};
  out[0].angle = frame.angle;
}

}  // namespace engine
