#pragma once
// Small value types shared by bodies, colliders and the world.
#include <cstdint>

namespace engine {

// Dynamic bodies move under forces and gravity; kinematic ones only as code or their velocity moves
// them; static ones never move on their own. A contact needs a dynamic body on at least one side.
enum class BodyType : std::uint8_t { Dynamic, Kinematic, Static };

// Force: continuous, acts over the next step only (Δv = F/m × 0.02). Impulse: changes the velocity at once.
enum class ForceMode : std::uint8_t { Force, Impulse };

enum class CapsuleDirection : std::uint8_t { Vertical, Horizontal };

// A transform's world pose as last read or written by the physics step; compared bit for bit.
struct PoseRecord {
  float x = 0, y = 0, angle = 0;
  bool operator==(const PoseRecord&) const = default;
};

}  // namespace engine
