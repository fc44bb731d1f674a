// Which button a press reaches: the last-drawn raycast target under the point, resolved to the
// button it belongs to.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

bool IsRaycastTarget(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (dynamic_cast<const Button*>(c.get())) return true;
    if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) return true;
  }
  return false;
}

// Reverse drawing order: children last to first, then the object itself.
const GameObject* HitTree(const GameObject& o, const ui_layout::Frame& parent, Vec2 p) {
  if (!o.activeInHierarchy()) return nullptr;
  const ui_layout::Frame frame = ui_layout::ChildFrame(parent, o);
  const auto& children = o.transform().children();
  for (size_t i = children.size(); i-- > 0;) {
    if (const GameObject* hit = HitTree(children[i]->gameObject(), frame, p)) return hit;
  }
  if (IsRaycastTarget(o) && frame.canvasRect().Contains(p)) return &o;
  return nullptr;
}

Button* OwningButton(const GameObject& hit) {
  for (const Transform* t = &hit.transform(); t; t = t->parent()) {
    Button* b = t->gameObject().GetComponent<Button>();
    if (b && b->enabled()) return b;
  }
  return nullptr;
}

}  // namespace

Button* UISystem::ButtonAt(Vec2 p) {
  SortCanvases();
  const auto& list = ui_detail::GetState().canvases;
  for (size_t i = list.size(); i-- > 0;) {
    const Canvas& canvas = *list[i].canvas;
    if (ui_detail::IsNested(canvas)) continue;
    if (const GameObject* hit = HitTree(canvas.gameObject(), ui_layout::RootFrame(), p))
      return OwningButton(*hit);
  }
  return nullptr;
}

}  // namespace engine
