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

// What a physical key or pad button stands for. The source bit lets two physical keys share one
// Key without one's release letting go of the other.
struct KeyBinding {
  Key key;
  std::uint8_t source;
};

// Indexed by the distance from SDL_SCANCODE_A, so the order here must follow SDL's scancodes; the
// order of the Key enum does not matter.
constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                              Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                              Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
// SDL numbers the digit row 1..9 then 0.
constexpr Key kDigits[10] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                             Key::Num6, Key::Num7, Key::Num8, Key::Num9, Key::Num0};
// Indexed by the distance from SDL_SCANCODE_F1, in SDL's order.
constexpr Key kFunctionKeys[12] = {Key::F1, Key::F2, Key::F3, Key::F4,  Key::F5,  Key::F6,
                                   Key::F7, Key::F8, Key::F9, Key::F10, Key::F11, Key::F12};

// Scancodes name positions on the keyboard, not printed letters: on a French layout the key marked
// A arrives as SDL_SCANCODE_Q and so reads as Key::Q. Keys without a binding give nullopt, which
// HandleEvent ignores.
std::optional<KeyBinding> FromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return KeyBinding{kLetters[code - SDL_SCANCODE_A], kKeyboard};
  // The range ends at SDL_SCANCODE_0 because SDL puts 0 after 9; the 0 key has offset 9 and finds
  // Num0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
    return KeyBinding{kDigits[code - SDL_SCANCODE_1], kKeyboard};
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return KeyBinding{kFunctionKeys[code - SDL_SCANCODE_F1], kKeyboard};
  }
  switch (code) {
    case SDL_SCANCODE_SPACE:
      return KeyBinding{Key::Space, kKeyboard};
    case SDL_SCANCODE_LEFT:
      return KeyBinding{Key::Left, kKeyboard};
    case SDL_SCANCODE_RIGHT:
      return KeyBinding{Key::Right, kKeyboard};
    case SDL_SCANCODE_UP:
      return KeyBinding{Key::Up, kKeyboard};
    case SDL_SCANCODE_DOWN:
      return KeyBinding{Key::Down, kKeyboard};
    case SDL_SCANCODE_ESCAPE:
      return KeyBinding{Key::Escape, kKeyboard};
    case SDL_SCANCODE_AC_BACK:
      return KeyBinding{Key::Escape, kKeyboardAlt};  // a phone's back button
    case SDL_SCANCODE_RETURN:
      return KeyBinding{Key::Return, kKeyboard};
    case SDL_SCANCODE_KP_ENTER:
      // With both Enter keys down, held is 1 + 2 = 3; letting go of the main one leaves 2, and
      // Return is still held.
      return KeyBinding{Key::Return, kKeyboardAlt};
    case SDL_SCANCODE_TAB:
      return KeyBinding{Key::Tab, kKeyboard};
    case SDL_SCANCODE_BACKSPACE:
      return KeyBinding{Key::Backspace, kKeyboard};
    case SDL_SCANCODE_LSHIFT:
      return KeyBinding{Key::LeftShift, kKeyboard};
    case SDL_SCANCODE_RSHIFT:
      return KeyBinding{Key::RightShift, kKeyboard};
    case SDL_SCANCODE_LCTRL:
      return KeyBinding{Key::LeftCtrl, kKeyboard};
    case SDL_SCANCODE_RCTRL:
      return KeyBinding{Key::RightCtrl, kKeyboard};
    case SDL_SCANCODE_LALT:
      return KeyBinding{Key::LeftAlt, kKeyboard};
    case SDL_SCANCODE_RALT:
      return KeyBinding{Key::RightAlt, kKeyboard};
    default:
      return std::nullopt;
  }
}

// B and BACK are the back key, as a phone's back button is; the other buttons are keys of their own.
std::optional<KeyBinding> FromPadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyBinding{Key::PadA, kGamepad};
    case SDL_CONTROLLER_BUTTON_B:
      return KeyBinding{Key::Escape, kGamepad};
    case SDL_CONTROLLER_BUTTON_BACK:
      // Needs a bit of its own, or releasing BACK while B is down would let go of Escape.
      return KeyBinding{Key::Escape, kGamepadAlt};
    case SDL_CONTROLLER_BUTTON_X:
      return KeyBinding{Key::PadX, kGamepad};
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyBinding{Key::PadY, kGamepad};
    case SDL_CONTROLLER_BUTTON_START:
      return KeyBinding{Key::PadStart, kGamepad};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyBinding{Key::PadLeftShoulder, kGamepad};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyBinding{Key::PadRightShoulder, kGamepad};
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return KeyBinding{Key::PadLeftStick, kGamepad};
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return KeyBinding{Key::PadRightStick, kGamepad};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyBinding{Key::PadLeft, kGamepad};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyBinding{Key::PadRight, kGamepad};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyBinding{Key::PadUp, kGamepad};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyBinding{Key::PadDown, kGamepad};
    default:
      return std::nullopt;
  }
}

// Turns SDL's button numbers into Input's, where 1 is right and 2 is middle. Side buttons give -1
// and are dropped by the caller.
int FromMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// A resting stick is rarely exactly 0; the dead zone keeps the player still, and the rest of the range
// is stretched back to 0..1.
constexpr float kStickDeadZone = 0.25f;
// The output starts from 0 at the edge of the dead zone, so there is no jump. A raw 16384 is about
// 0.5 and becomes (0.5 - 0.25) / 0.75, about 0.33; full deflection stays 1. The two divisors are
// there because a Sint16 reaches -32768 but only 32767.
float StickValue(Sint16 raw) {
  const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
  const float magnitude = v < 0 ? -v : v;
  if (magnitude <= kStickDeadZone) return 0;
  const float scaled = (magnitude - kStickDeadZone) / (1 - kStickDeadZone);
  return v < 0 ? -scaled : scaled;
}

// A stick direction or a trigger reads as a button: pressed past half way, let go below a third, so
// a hand resting near the line does not chatter.
void SetAnalogKey(Key key, float amount) {
  // Looks only at the gamepad's own bit, so another source holding the same key does not disturb
  // the thresholds. A pull to 0.6 presses, easing to 0.4 keeps the key held, and 0.3 lets it go.
  const bool held = GetState().keys[static_cast<size_t>(key)].held & kGamepad;
  if (!held && amount > 0.5f) SetKey(key, kGamepad, true);
  if (held && amount < 0.33f) SetKey(key, kGamepad, false);
}

// Has no dead zone, since SetAnalogKey brings its own thresholds. Triggers rest at 0 and so read
// 0..1.
float Normalised(Sint16 raw) {
  return raw < 0 ? raw / 32768.0f : raw / 32767.0f;
}

// One reading of the left stick's x feeds both the axis value and two keys. Each key gets the
// amount in its own direction, so a swing from full left to full right in one event passes -1 to
// StickLeft, which lets go, and then 1 to StickRight, which presses.
void OnPadAxis(const SDL_ControllerAxisEvent& a) {
  const float v = Normalised(a.value);
  switch (a.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      SetStick(StickValue(a.value));
      SetAnalogKey(Key::StickLeft, -v);
      SetAnalogKey(Key::StickRight, v);
      return;
    case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
      SetAnalogKey(Key::StickUp, -v);
      SetAnalogKey(Key::StickDown, v);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      SetAnalogKey(Key::PadLeftTrigger, v);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      SetAnalogKey(Key::PadRightTrigger, v);
      return;
    default:
      return;
  }
}

// Starts from the current pair and changes one half, so losing focus does not forget that the
// window is minimised. Losing focus lets go of keyboard and mouse only; pads, touch and injected
// input stay held. Other window events return before SetFocus.
void OnWindowEvent(const SDL_WindowEvent& w) {
  const State& s = GetState();
  bool focused = s.focused, minimised = s.minimised;
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused = false;
      // Keys released while another window has focus never reach us; let go of them now.
      ReleaseSource(kKeyboard | kKeyboardAlt | kMouse);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised = false;
      break;
    default:
      return;
  }
  SetFocus(focused, minimised);
}

// SDL gives finger positions as 0..1 of the window, so they are scaled by the drawable size and
// need no mouse scale. In a 1920 x 1200 window the field starts at y 60: a finger at (0.5, 0.5) is
// pixel (960, 600) and canvas (960, 540), and one at the very top lands at y -60, outside the
// canvas.
Vec2 FingerToCanvas(float nx, float ny) {
  const Viewport& v = Viewport::Current();
  return v.WindowToCanvas({nx * static_cast<float>(v.windowWidth), ny * static_cast<float>(v.windowHeight)});
}

Vec2 MouseToCanvas(Sint32 x, Sint32 y) {
  // Points must become drawable pixels first, because the viewport's field is measured in those.
  // With a scale of 2, point (480, 270) is pixel (960, 540).
  const Vec2 scale = GetState().mouseScale;
  return Viewport::Current().WindowToCanvas(
      {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y});
}

void OnFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
  State& s = GetState();
  // Only the first finger down drives the pointer; others are ignored until it lifts.
  if (type == SDL_FINGERDOWN) {
    // The finger is tracked in the state directly, not through an op, so it is followed even while
    // a playback drops the pointer changes.
    if (s.fingerDown) return;
    s.fingerDown = true;
    s.primaryFinger = f.fingerId;
    SetPointer(0, kTouch, true, FingerToCanvas(f.x, f.y));
    return;
  }
  if (!s.fingerDown || f.fingerId != s.primaryFinger) return;
  if (type == SDL_FINGERUP) {
    // A second finger still resting on the screen does not take over; the next finger to go down
    // becomes the primary one.
    s.fingerDown = false;
    SetPointer(0, kTouch, false, FingerToCanvas(f.x, f.y));
  } else {
    MovePointer(FingerToCanvas(f.x, f.y));
  }
}

}  // namespace

// Turns each event into calls to the setters, which change the state at once, so events handled
// before a frame are visible in it. Event types and buttons without a mapping change nothing.
void Input::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would raise no new edge, but each repeat would still be submitted and shown to
      // the listener.
      if (e.type == SDL_KEYDOWN && e.key.repeat) return;
      if (auto b = FromScancode(e.key.keysym.scancode)) SetKey(b->key, b->source, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the touch itself already counted
      const int b = FromMouseButton(e.button.button);
      if (b < 0) return;
      SetPointer(b, kMouse, e.type == SDL_MOUSEBUTTONDOWN, MouseToCanvas(e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as mouse motion; OnFinger already moves the pointer for it,
      // and only for the primary finger.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      MovePointer(MouseToCanvas(e.motion.x, e.motion.y));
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
      if (auto b = FromPadButton(e.cbutton.button))
        SetKey(b->key, b->source, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      OnPadAxis(e.caxis);
      return;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      return;
    default:
      return;
  }
}

}  // namespace engine
