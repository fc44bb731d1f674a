#pragma once
// The orthographic camera: its transform's position is the centre of the view, which always shows
// the 16:9 play field of 19.2 x 10.8 world units, letterboxed into the window. While live it keeps
// Viewport::Current().cameraCenter on its position (input and the UI read the viewport).
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveList.h"

namespace engine {

class Camera : public BehaviourOf<Camera> {
 public:
  Camera() = default;
  Camera(const Camera& other) : BehaviourOf<Camera>(other), backgroundColor(other.backgroundColor) {}
  ~Camera() override;

  // The first live camera, or null. The renderer draws through it.
  static Camera* main();

  static constexpr Color kDefaultBackground{0.05f, 0.05f, 0.08f, 1};
  Color backgroundColor = kDefaultBackground;      // the play field behind every sprite
  static constexpr float orthographicSize = 5.4f;  // half the visible height, world units

  // Window (drawable) pixels, origin top left, y down <-> world units. z passes through.
  Vec3 ScreenToWorldPoint(Vec3 windowPixels) const;
  // From UI canvas pixels: the same for every window size (what recorded input needs).
  Vec3 CanvasToWorldPoint(Vec2 canvas) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Writes this camera's position into Viewport::Current().
  void SyncViewport() const;

 private:
  friend class LiveList<Camera>;
  std::size_t liveSlot_ = LiveList<Camera>::kNotListed;
};

}  // namespace engine
