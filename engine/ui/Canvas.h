#pragma once
// The root of a UI tree: its rect is the whole reference canvas (1920 x 1080), which the renderer
// scales to the window. Canvases draw in ascending sortOrder (ties: the one enabled first below);
// within one, later siblings and children draw over earlier ones. A Canvas below another Canvas is
// drawn as part of its parent's tree.
#include "engine/core/Component.h"

namespace engine {

class Canvas : public BehaviourOf<Canvas> {
 public:
  int sortOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
