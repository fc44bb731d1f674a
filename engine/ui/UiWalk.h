#pragma once
// Visits every object active in the hierarchy under the root canvases, in drawing order, with its
// frame. Engine-internal; no allocation.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"

namespace engine::ui_detail {

template <class F>
void WalkTree(const GameObject& o, const ui_layout::Frame& parent, F& visit) {
  if (!o.activeInHierarchy()) return;
  const ui_layout::Frame frame = ui_layout::ChildFrame(parent, o);
  visit(o, frame);
  for (const Transform* child : o.transform().children()) WalkTree(child->gameObject(), frame, visit);
}

// Canvases must be sorted (UISystem::SortCanvases) beforehand.
template <class F>
void WalkCanvases(F&& visit) {
  for (const CanvasEntry& e : GetState().canvases) {
    if (IsNested(*e.canvas)) continue;
    WalkTree(e.canvas->gameObject(), ui_layout::RootFrame(), visit);
  }
}

}  // namespace engine::ui_detail
