/*
 * Gives the input tests a common starting state and builders for SDL events. The fixture resets
 * the engine before and after each test, and Frame advances the runtime by one step, which also
 * ends the one-frame input flags. The builders return filled events without sending them, so a
 * test passes the result to Input::HandleEvent itself.
 */
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/EngineReset.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/input/Input.h"

namespace inputtest {

// An empty runtime with input installed and a default (1920 x 1080) viewport.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::Input::SetMouseScale(1, 1);
    engine::Viewport::Current() = engine::Viewport{};
    engine::Input::Install();
  }
  void TearDown() override {
    engine::Input::Uninstall();
    engine::ResetEngine();
    // The mouse scale and viewport are shared by the whole process, so values a test changed would
    // otherwise leak into later suites.
    engine::Input::SetMouseScale(1, 1);
    engine::Viewport::Current() = engine::Viewport{};
  }
  static void Frame(double dt = 1.0 / 60.0) { engine::Runtime::Frame(dt); }
};

inline SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  // Value-initialised, so the fields not set below are zero rather than leftover memory.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

inline SDL_Event PadButtonEvent(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

inline SDL_Event StickEvent(Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value;
  return e;
}

// Takes the SDL type directly, so one builder serves down, motion and up. Coordinates are
// fractions of the window from 0 to 1.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A which of SDL_TOUCH_MOUSEID marks the event as made from a touch; the default 0 is an ordinary
// mouse.
inline SDL_Event MouseButtonEvent(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace inputtest
