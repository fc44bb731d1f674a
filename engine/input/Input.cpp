#include "engine/input/Input.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Viewport.h"
#include "engine/input/Gamepads.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSubsystem.h"

namespace engine {
namespace input_detail {

State& GetState() {
  static State state;
  return state;
}

void SetPointer(int button, std::uint8_t source, bool pressed, Vec2 window) {
  State& s = GetState();
  s.pointerWindow = window;
  ButtonState& b = s.pointer[static_cast<size_t>(button)];
  const bool before = b.held != 0;
  b.Set(source, pressed);
  const bool after = b.held != 0;
  if (button != 0 || before == after) return;
  (after ? s.wentDownAt : s.wentUpAt) = window;
}

void ReleaseSource(std::uint8_t source) {
  State& s = GetState();
  for (ButtonState& k : s.keys) k.Set(source, false);
  for (int b = 0; b < kPointerButtons; ++b) SetPointer(b, source, false, s.pointerWindow);
}

}  // namespace input_detail

using input_detail::GetState;
using input_detail::State;

namespace {

bool ValidKey(Key key) {
  return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount;
}
const input_detail::ButtonState& KeyState(Key key) {
  return GetState().keys[static_cast<size_t>(key)];
}
bool ValidButton(int b) {
  return b >= 0 && b < input_detail::kPointerButtons;
}

bool AnyHeld(const std::array<Key, input_detail::kAxisKeys>& keys) {
  for (Key k : keys) {
    if (ValidKey(k) && KeyState(k).held != 0) return true;
  }
  return false;
}

void Fill(std::array<Key, input_detail::kAxisKeys>& slots, std::span<const Key> keys) {
  slots.fill(Key::Count);
  for (size_t i = 0; i < keys.size() && i < slots.size(); ++i) slots[i] = keys[i];
}

InputSubsystem& TheSubsystem() {
  static InputSubsystem subsystem;
  return subsystem;
}
bool installed = false;

}  // namespace

bool Input::GetKey(Key key) {
  return ValidKey(key) && KeyState(key).held != 0;
}
bool Input::GetKeyDown(Key key) {
  return ValidKey(key) && KeyState(key).down;
}
bool Input::GetKeyUp(Key key) {
  return ValidKey(key) && KeyState(key).up;
}

float Input::GetAxis(Axis axis) {
  switch (axis) {
    case Axis::Horizontal: {
      const State& s = GetState();
      const float keys = static_cast<float>(AnyHeld(s.horizontal.positive) ? 1 : 0) -
                         static_cast<float>(AnyHeld(s.horizontal.negative) ? 1 : 0);
      float value = keys;
      if (std::fabs(s.stickX) > std::fabs(value)) value = s.stickX;
      if (std::fabs(s.injectedAxis) > std::fabs(value)) value = s.injectedAxis;
      return value;
    }
  }
  return 0;
}

void Input::SetAxisKeys(Axis axis, std::span<const Key> negative, std::span<const Key> positive) {
  switch (axis) {
    case Axis::Horizontal:
      Fill(GetState().horizontal.negative, negative);
      Fill(GetState().horizontal.positive, positive);
      return;
  }
}

bool Input::inBackground() {
  return !GetState().focused || GetState().minimised;
}
bool Input::WentToBackground() {
  return GetState().wentToBackground;
}

float Input::GetAxis(std::string_view name) {
  if (name == "Horizontal") return GetAxis(Axis::Horizontal);
  Log::Error("Input axis " + std::string(name) + " is not set up");
  return 0;
}

bool Input::GetMouseButton(int b) {
  return ValidButton(b) && GetState().pointer[static_cast<size_t>(b)].held != 0;
}
bool Input::GetMouseButtonDown(int b) {
  return ValidButton(b) && GetState().pointer[static_cast<size_t>(b)].down;
}
bool Input::GetMouseButtonUp(int b) {
  return ValidButton(b) && GetState().pointer[static_cast<size_t>(b)].up;
}

Vec2 Input::mousePosition() {
  return GetState().pointerWindow;
}
Vec2 Input::pointerCanvas() {
  return Viewport::Current().WindowToCanvas(GetState().pointerWindow);
}
Vec2 Input::pointerDownCanvas() {
  return Viewport::Current().WindowToCanvas(GetState().wentDownAt);
}
Vec2 Input::pointerUpCanvas() {
  return Viewport::Current().WindowToCanvas(GetState().wentUpAt);
}
Vec2 Input::pointerWorld() {
  return Viewport::Current().CanvasToWorld(pointerCanvas());
}

void Input::InjectKey(Key key, bool down) {
  if (ValidKey(key)) GetState().keys[static_cast<size_t>(key)].Set(input_detail::kInjected, down);
}

void Input::InjectPointer(Vec2 canvas, bool down) {
  input_detail::SetPointer(0, input_detail::kInjected, down, Viewport::Current().CanvasToWindow(canvas));
}

void Input::InjectAxis(float value) {
  GetState().injectedAxis = value < -1 ? -1 : (value > 1 ? 1 : value);
}

void Input::SetMouseScale(float sx, float sy) {
  GetState().mouseScale = {sx, sy};
}

void Input::ClearFrameFlags() {
  State& s = GetState();
  for (auto& k : s.keys) k.down = k.up = false;
  for (auto& b : s.pointer) b.down = b.up = false;
  s.wentToBackground = false;
}

void Input::Install() {
  if (installed) return;
  Runtime::AddSubsystem(&TheSubsystem());
  installed = true;
}

void Input::Uninstall() {
  if (!installed) return;
  Runtime::RemoveSubsystem(&TheSubsystem());
  installed = false;
}

void Input::Reset() {
  input_detail::CloseAllGamepads();
  const Vec2 scale = GetState().mouseScale;
  GetState() = State{};
  GetState().mouseScale = scale;
}

int Input::GamepadCount() {
  return input_detail::GamepadCount();
}

}  // namespace engine
