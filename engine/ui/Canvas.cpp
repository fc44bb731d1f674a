/*
 * Keeps UISystem's canvases in step with which ones are enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::OnEnable() {
  UISystem::AddCanvas(this);
}
void Canvas::OnDisable() {
  UISystem::RemoveCanvas(this);
}

}  // namespace engine
