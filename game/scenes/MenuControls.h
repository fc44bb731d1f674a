#pragma once
// The controls screen: walk left, walk right, fire and pause on the keyboard and on the gamepad. A cell
// pressed waits for the next key or button; one already in use is refused with a message; the
// defaults come back with one button. Changes are stored at once.
#include "engine/core/GameObject.h"

namespace menu_scene {

// A modal panel on CANVAS, inactive; returns its layer (what MenuOpen opens).
engine::GameObject* BuildControlsPanel(engine::GameObject& canvas);

}  // namespace menu_scene
