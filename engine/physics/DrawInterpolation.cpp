/*
 * Prepare files each registered body's draw offset under its object's slot and stamps the slot
 * with the frame number; Position climbs from a transform through its parents and adds the first
 * offset stamped this frame.
 */
#include "engine/physics/DrawInterpolation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void DrawInterpolation::Prepare() {
  ++frame_;
  if (frame_ == 0) {  // wrapped: no slot may look written by this frame
    std::fill(frameBySlot_.begin(), frameBySlot_.end(), 0);
    frame_ = 1;
  }
  const std::size_t slots = ObjectStore::SlotCount();
  if (offsetBySlot_.size() < slots) {
    offsetBySlot_.resize(slots * 2);
    frameBySlot_.resize(slots * 2, 0);
  }
  // With 0.005 s gone since the last 0.02 s step this is 0.25, so DrawOffset leaves a body three
  // quarters of that step behind.
  const float fraction = static_cast<float>(Runtime::TimeSinceFixedStep() / Time::kFixedDeltaTime);
  for (const Rigidbody2D* body : PhysicsWorld::Get().bodies()) {
    const std::uint32_t slot = body->gameObject().id().index;
    offsetBySlot_[slot] = body->DrawOffset(fraction);
    frameBySlot_[slot] = frame_;
  }
}

Vec2 DrawInterpolation::Position(const Transform& t) {
  const Vec2 at = t.position().xy();
  for (const Transform* up = &t; up; up = up->parent()) {
    const std::uint32_t slot = up->gameObject().id().index;
    if (slot < frameBySlot_.size() && frameBySlot_[slot] == frame_) return at + offsetBySlot_[slot];
  }
  return at;
}

}  // namespace engine
