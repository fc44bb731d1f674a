#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Viewport.h"

namespace engine {
namespace {

LiveList<Camera>& Cameras() {
  // Never destroyed: components still alive at exit unlist themselves from it.
  static auto* list = new LiveList<Camera>();
  return *list;
}

// The oldest live camera, worked out again only after a camera goes live or leaves: every frame
// asks for it, the list changes at a scene's start and end.
Camera* knownMain = nullptr;
bool mainKnown = false;

Camera* Oldest() {
  Camera* best = nullptr;
  // The oldest object's camera wins, whatever order removals left the list in.
  for (Camera* c : Cameras().items()) {
    if (!best || c->gameObject().serial() < best->gameObject().serial()) best = c;
  }
  return best;
}

Viewport ViewFrom(const Camera& camera) {
  Viewport v = Viewport::Current();
  v.cameraCenter = camera.transform().position().xy();
  return v;
}

}  // namespace

Camera::~Camera() {
  Cameras().Remove(liveSlot_);
  mainKnown = false;
}

Camera* Camera::main() {
  if (!mainKnown) {
    knownMain = Oldest();
    mainKnown = true;
  }
  return knownMain;
}

void Camera::OnEnable() {
  Cameras().Add(this, liveSlot_);
  mainKnown = false;
  if (main() == this) SyncViewport();
}

void Camera::OnDisable() {
  Cameras().Remove(liveSlot_);
  mainKnown = false;
}

void Camera::LateUpdate() {
  if (main() == this) SyncViewport();
}

void Camera::SyncViewport() const {
  Viewport::Current().cameraCenter = transform().position().xy();
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
  const Viewport v = ViewFrom(*this);
  const Vec2 w = v.CanvasToWorld(v.WindowToCanvas(p.xy()));
  return {w.x, w.y, p.z};
}

Vec3 Camera::CanvasToWorldPoint(Vec2 canvas) const {
  const Vec2 w = ViewFrom(*this).CanvasToWorld(canvas);
  return {w.x, w.y, 0};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
  const Viewport v = ViewFrom(*this);
  const Vec2 s = v.CanvasToWindow(v.WorldToCanvas(p.xy()));
  return {s.x, s.y, p.z};
}

}  // namespace engine
