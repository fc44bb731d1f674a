/*
 * Stretch and Place write the anchor fields, and Layout turns those into a rect inside a given
 * parent.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

UIRect& UIRect::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Margins left 10 and right 30 in a parent 200 wide give position -10 and sizeDelta -40; Layout
  // then yields x 10 and width 160, leaving 30 on the right.
  anchoredPosition = {(left - right) / 2, (top - bottom) / 2};
  sizeDelta = {-(left + right), -(top + bottom)};
  return *this;
}

UIRect& UIRect::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot_) {
  anchorMin = anchorMax = anchor;
  pivot = pivot_;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

RectF UIRect::Layout(RectF parent) const {
  const float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
  const float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
  const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  // The reference point lies between the anchors at the pivot's fraction; with equal anchors it is
  // the anchor itself.
  const float pivotX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float pivotY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

RectF UIRect::CanvasRect() const {
  return ui_layout::FrameOf(gameObject()).canvasRect();
}

}  // namespace engine
