#pragma once
// The keyboard and gamepad side of play: the bindings and sound levels read from the store, the pause
// key, pausing when the window goes to the background, muting there, and the keyboard focus of the
// dialogs that appear over play. Built after the HUD and the revive dialog.
namespace menu_scene {

void BuildPlayKeys();

}  // namespace menu_scene
