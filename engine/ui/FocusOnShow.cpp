/*
 * Opens and closes one UISystem focus scope; open_ keeps the calls paired, even when OnDestroy
 * follows OnDisable.
 */
#include "engine/ui/FocusOnShow.h"

#include "engine/ui/UISystem.h"

namespace engine {

void FocusOnShow::OnEnable() {
  if (open_) return;
  open_ = true;
  UISystem::OpenFocusScope(first.get());
}

void FocusOnShow::OnDisable() {
  if (!open_) return;
  open_ = false;
  UISystem::CloseFocusScope();
}

}  // namespace engine
