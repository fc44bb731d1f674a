// Translation of SDL events into Input's state.
#include <SDL.h>

#include <optional>

#include "engine/core/Viewport.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

using namespace input_detail;

struct KeyBinding {
  Key key;
  std::uint8_t source;
};

std::optional<KeyBinding> FromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_SPACE: return KeyBinding{Key::Space, kKeyboard};
    case SDL_SCANCODE_W: return KeyBinding{Key::W, kKeyboard};
    case SDL_SCANCODE_A: return KeyBinding{Key::A, kKeyboard};
    case SDL_SCANCODE_D: return KeyBinding{Key::D, kKeyboard};
    case SDL_SCANCODE_LEFT: return KeyBinding{Key::Left, kKeyboard};
    case SDL_SCANCODE_RIGHT: return KeyBinding{Key::Right, kKeyboard};
    case SDL_SCANCODE_UP: return KeyBinding{Key::Up, kKeyboard};
    case SDL_SCANCODE_DOWN: return KeyBinding{Key::Down, kKeyboard};
    case SDL_SCANCODE_ESCAPE: return KeyBinding{Key::Escape, kKeyboard};
    case SDL_SCANCODE_AC_BACK: return KeyBinding{Key::Escape, kKeyboardAlt};  // a phone's back button
    case SDL_SCANCODE_RETURN: return KeyBinding{Key::Return, kKeyboard};
    case SDL_SCANCODE_KP_ENTER: return KeyBinding{Key::Return, kKeyboardAlt};
    case SDL_SCANCODE_F11: return KeyBinding{Key::F11, kKeyboard};
    case SDL_SCANCODE_F12: return KeyBinding{Key::F12, kKeyboard};
    default: return std::nullopt;
  }
}

std::optional<Key> FromPadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::Return;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

int FromMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// A resting stick is rarely exactly 0; the dead zone keeps the player still, and the rest of the range
// is stretched back to 0..1.
constexpr float kStickDeadZone = 0.25f;
float StickValue(Sint16 raw) {
  const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
  const float magnitude = v < 0 ? -v : v;
  if (magnitude <= kStickDeadZone) return 0;
  const float scaled = (magnitude - kStickDeadZone) / (1 - kStickDeadZone);
  return v < 0 ? -scaled : scaled;
}

void SetKey(Key key, std::uint8_t source, bool down) {
  GetState().keys[static_cast<size_t>(key)].Set(source, down);
}

Vec2 FingerToWindow(float nx, float ny) {
  const Viewport& v = Viewport::Current();
  return {nx * static_cast<float>(v.windowWidth), ny * static_cast<float>(v.windowHeight)};
}

Vec2 MouseToWindow(Sint32 x, Sint32 y) {
  const Vec2 scale = GetState().mouseScale;
  return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
}

void OnFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
  State& s = GetState();
  // Only the first finger down drives the pointer; others are ignored until it lifts.
  if (type == SDL_FINGERDOWN) {
    if (s.fingerDown) return;
    s.fingerDown = true;
    s.primaryFinger = f.fingerId;
    SetPointer(0, kTouch, true, FingerToWindow(f.x, f.y));
    return;
  }
  if (!s.fingerDown || f.fingerId != s.primaryFinger) return;
  if (type == SDL_FINGERUP) {
    s.fingerDown = false;
    SetPointer(0, kTouch, false, FingerToWindow(f.x, f.y));
  } else {
    s.pointerWindow = FingerToWindow(f.x, f.y);
  }
}

}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
  State& s = GetState();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.type == SDL_KEYDOWN && e.key.repeat) return;
      if (auto b = FromScancode(e.key.keysym.scancode)) SetKey(b->key, b->source, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the touch itself already counted
      const int b = FromMouseButton(e.button.button);
      if (b < 0) return;
      SetPointer(b, kMouse, e.type == SDL_MOUSEBUTTONDOWN, MouseToWindow(e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      s.pointerWindow = MouseToWindow(e.motion.x, e.motion.y);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      OnFinger(e.tfinger, e.type);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      input_detail::OpenGamepad(e.cdevice.which);  // a device index here
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      input_detail::CloseGamepad(e.cdevice.which);  // an instance id here
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto k = FromPadButton(e.cbutton.button)) SetKey(*k, kGamepad, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) s.stickX = StickValue(e.caxis.value);
      return;
    case SDL_WINDOWEVENT:
      // Keys released while another window has focus never reach us; let go of them now.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseSource(kKeyboard | kKeyboardAlt | kMouse);
      return;
    default:
      return;
  }
}

}  // namespace engine
