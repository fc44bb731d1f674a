/*
 * Two passes over the children: the first sums the widths, the second places each child from a
 * running left edge, so both must skip the same ones.
 */
#include "engine/ui/RowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace engine {

void RowLayout::Apply() {
  float total = 0;
  int shown = 0;
  for (Transform* child : transform().children()) {
    const UIRect* rect = child->gameObject().GetComponent<UIRect>();
    if (!rect || !child->gameObject().activeSelf()) continue;
    total += rect->sizeDelta.x;
    ++shown;
  }
  if (shown == 0) return;
  total += spacing * static_cast<float>(shown - 1);
  // Widths 100 and 200 with spacing 40 total 340: left starts at -170 and the centres land at -120
  // and 70.
  float left = -total / 2;
  for (Transform* child : transform().children()) {
    UIRect* rect = child->gameObject().GetComponent<UIRect>();
    if (!rect || !child->gameObject().activeSelf()) continue;
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {left + rect->sizeDelta.x / 2, 0};
    left += rect->sizeDelta.x + spacing;
  }
}

}  // namespace engine
