#pragma once
// The settings panel's second column: the music and effects volumes, muting while the window is in
// the background, and the way to the controls screen.
#include "engine/core/GameObject.h"

namespace menu_scene {

// COLUMN is the settings panel's free column; CANVAS the dialog canvas the controls screen joins.
void BuildVolumeRows(engine::GameObject& column, engine::GameObject& canvas);

}  // namespace menu_scene
