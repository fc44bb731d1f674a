#pragma once
// Game controllers plugged in and out while the game runs. Engine-internal; needs SDL's game
// controller subsystem only when a device event actually arrives.
namespace engine::input_detail {

void OpenGamepad(int deviceIndex);  // SDL_CONTROLLERDEVICEADDED
void CloseGamepad(int instanceId);  // SDL_CONTROLLERDEVICEREMOVED; releases what the pads held
void CloseAllGamepads();
int GamepadCount();

}  // namespace engine::input_detail
