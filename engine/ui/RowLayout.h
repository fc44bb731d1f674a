#pragma once
// Lays the active children of its object out in a row, centred, `spacing` apart (each child's own
// width counts): a row of buttons where some show only at times keeps no gaps. Children are
// placed at the vertical middle; their sizes are their own. Applied whenever the object is enabled
// and after every frame's updates (so a child shown or hidden during the frame is in place before
// drawing).
#include "engine/core/Component.h"

namespace engine {

class RowLayout : public BehaviourOf<RowLayout> {
 public:
  float spacing = 40;

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
};

}  // namespace engine
