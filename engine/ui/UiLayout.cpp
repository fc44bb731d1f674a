/*
 * Computes each object's frame: a layout rect in unscaled space plus a scale and offset to the
 * canvas. ChildFrame does one step down the tree, and FrameOf chains those steps for a single
 * object.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Viewport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine::ui_layout {

RectF Frame::canvasRect() const {
  const float x0 = layout.x * sx + tx, x1 = (layout.x + layout.w) * sx + tx;
  const float y0 = layout.y * sy + ty, y1 = (layout.y + layout.h) * sy + ty;
  // A negative scale mirrors; the rect stays well formed.
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Frame RootFrame() {
  return Frame{{0, 0, Viewport::kCanvasWidth, Viewport::kCanvasHeight}};
}

Frame ChildFrame(const Frame& parent, const GameObject& child) {
  if (child.GetComponent<Canvas>()) return RootFrame();
  const UIRect* rect = child.GetComponent<UIRect>();
  // The parent's frame passes through whole, and this object's own scale is not applied.
  if (!rect) return parent;
  Frame f;
  f.layout = rect->Layout(parent.layout);
  const Vec3 s = child.transform().localScale();
  // Scale about the pivot, then through the parent's mapping.
  const float px = f.layout.x + rect->pivot.x * f.layout.w, py = f.layout.y + rect->pivot.y * f.layout.h;
  f.sx = parent.sx * s.x;
  f.sy = parent.sy * s.y;
  // Keeps the pivot fixed: under an unscaled parent, pivot 100 and scale 2 give tx -100, so 100
  // maps to 100 and 150 to 200.
  f.tx = parent.sx * px * (1 - s.x) + parent.tx;
  f.ty = parent.sy * py * (1 - s.y) + parent.ty;
  return f;
}

Frame FrameOf(const GameObject& object) {
  // The recursion ends at the nearest Canvas, so nothing above it affects the result.
  if (object.GetComponent<Canvas>()) return RootFrame();
  const Transform* parent = object.transform().parent();
  const Frame parentFrame = parent ? FrameOf(parent->gameObject()) : RootFrame();
  return ChildFrame(parentFrame, object);
}

}  // namespace engine::ui_layout
