#pragma once
// The anchored rectangle of a UI object, in canvas reference pixels with y down. Anchors are
// fractions (0..1) of the parent's rect; the pivot is a fraction of this rect; anchoredPosition places
// the pivot relative to the anchors' reference point; sizeDelta is the size beyond the anchors' span.
// The object's Transform scale (x, y) scales the rect and its children about the pivot; the
// Transform's position and rotation do not move UI.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class UIRect : public BehaviourOf<UIRect> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Fills the parent, inset by the margins.
  UIRect& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  // A fixed size at one anchor point of the parent ({0.5, 0.5} = centre, {1, 0} = top right),
  // the pivot offset by `position` from it.
  UIRect& Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

  // This rect laid out in `parent` (unscaled).
  RectF Layout(RectF parent) const;
  // Where it ends up on the canvas, through every parent (the canvas root is 0, 0, 1920, 1080).
  RectF CanvasRect() const;
};

}  // namespace engine
