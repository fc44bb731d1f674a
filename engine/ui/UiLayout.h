#pragma once
// Walking the UI tree: each object's layout rect and the scale-and-offset that takes it to the canvas.
// Walks pass the parent's frame down, so a whole tree costs one step per object.
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui_layout {

struct Frame {
  RectF layout;                          // the object's rect in its own layout space
  float sx = 1, sy = 1, tx = 0, ty = 0;  // canvas = layout * s + t

  RectF canvasRect() const;
};

// The canvas itself: 0, 0, 1920, 1080.
Frame RootFrame();
// `child`'s frame given its parent's. An object with a Canvas is a root; one without a UIRect
// covers its parent's rect.
Frame ChildFrame(const Frame& parent, const GameObject& child);
// From the root down to `object`.
Frame FrameOf(const GameObject& object);

}  // namespace engine::ui_layout
