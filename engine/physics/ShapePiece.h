#pragma once
// A collider's geometry in its body's frame: the collider object's pose relative to the body, with the
// world scale applied, and the circles and boxes a collider is made of.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Below this, Box2D would weld a polygon's corners together; shapes never get thinner.
constexpr float kMinShapeExtent = 0.005f;
// Box2D keeps polygons this far out from their outline (its polygon radius).
constexpr float kPolygonSkin = 0.01f;

struct ColliderFrame {
  Vec2 position;     // the collider object's origin in the body's frame
  float angle = 0;   // radians, relative to the body
  Vec2 scale{1, 1};  // world scale of the collider object
  bool operator==(const ColliderFrame&) const = default;

  Vec2 Rotate(Vec2 v) const {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
  }
  // A point of the collider object's own space, in the body's frame.
  Vec2 Map(Vec2 local) const { return Rotate({local.x * scale.x, local.y * scale.y}) + position; }
};

struct ShapePiece {
  enum class Kind : std::uint8_t { Circle, Box };
  Kind kind = Kind::Circle;
  Vec2 center;       // body frame
  float radius = 0;  // circles
  Vec2 halfExtents;  // boxes
  float angle = 0;   // boxes, radians in the body frame
};

}  // namespace engine
