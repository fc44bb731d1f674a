#include "engine/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine::input_detail {
namespace {

std::vector<SDL_GameController*>& Pads() {
  static std::vector<SDL_GameController*> pads;
  return pads;
}

SDL_JoystickID InstanceOf(SDL_GameController* pad) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

// Buttons are pooled across pads; losing a pad lets go of everything pads hold.
void ReleasePadInput() {
  ReleaseSource(kGamepad | kGamepadAlt);
  SetStick(0);
}

}  // namespace

void OpenGamepad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Error(std::string("Could not open game controller: ") + SDL_GetError());
    return;
  }
  auto& pads = Pads();
  const SDL_JoystickID id = InstanceOf(pad);
  // An added event for a pad we already hold (SDL reports pads at start-up too): keep one handle.
  for (SDL_GameController* p : pads) {
    if (InstanceOf(p) == id) {
      SDL_GameControllerClose(pad);
      return;
    }
  }
  pads.push_back(pad);
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void CloseGamepad(int instanceId) {
  auto& pads = Pads();
  auto it = std::find_if(pads.begin(), pads.end(),
                         [&](SDL_GameController* p) { return InstanceOf(p) == instanceId; });
  if (it == pads.end()) return;
  SDL_GameControllerClose(*it);
  pads.erase(it);
  ReleasePadInput();
  Log::Info("Game controller disconnected");
}

void CloseAllGamepads() {
  for (SDL_GameController* p : Pads()) SDL_GameControllerClose(p);
  Pads().clear();
}

int GamepadCount() {
  return static_cast<int>(Pads().size());
}

}  // namespace engine::input_detail
