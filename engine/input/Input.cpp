/*
 * Holds one process-wide input state, changes it through InputOps and answers the game's queries
 * from it. A live change becomes an op in a setter or Inject call and passes Submit, where Admit
 * may drop it or show it to the listener, before Apply writes it into the State. PlayBack takes
 * the same path with a flag raised that lets its op through while live input is shut out. Queries
 * read the State directly, so down and up edges stay visible until ClearFrameFlags, which has to
 * run once per frame after the game has read them.
 */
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

namespace {
InputListener* listener = nullptr;
bool playbackOnly = false;
bool playingBack = false;  // inside PlayBack: its ops pass

// The one door into the state: a live change is dropped while a playback holds the input.
bool Admit(const InputOp& op) {
  // Playback ops reach the listener as well. It hears of an op before Apply runs, so a query made
  // inside OnInput still sees the old state.
  if (playbackOnly && !playingBack) return false;
  if (listener) listener->OnInput(op);
  return true;
}

void ApplyPointer(int button, std::uint8_t source, bool pressed, Vec2 canvas) {
  State& s = GetState();
  s.pointerCanvas = canvas;
  ButtonState& b = s.pointer[static_cast<size_t>(button)];
  const bool before = b.held != 0;
  b.Set(source, pressed);
  const bool after = b.held != 0;
  // Only button 0 keeps its places, and only on a real edge: if a touch presses while the mouse
  // already holds the button, wentDownAt stays where the mouse went down.
  if (button != 0 || before == after) return;
  (after ? s.wentDownAt : s.wentUpAt) = canvas;
}
}  // namespace

// Does not ask Admit; outside changes come here through Submit. Indices are checked again because
// Input::Apply and PlayBack pass on ops that no setter has checked.
void Apply(const InputOp& op) {
  State& s = GetState();
  switch (op.kind) {
    case InputOp::Kind::Key:
      if (op.index < kKeyCount && s.keys[op.index].Set(op.source, op.down)) s.KeyRaised(op.index);
      return;
    case InputOp::Kind::Pointer:
      if (op.index < kPointerButtons) ApplyPointer(op.index, op.source, op.down, op.canvas);
      return;
    case InputOp::Kind::Move:
      s.pointerCanvas = op.canvas;
      return;
    case InputOp::Kind::Stick:
      s.stickX = op.value;
      return;
    case InputOp::Kind::Axis:
      s.injectedAxis = op.value < -1 ? -1 : (op.value > 1 ? 1 : op.value);
      return;
    case InputOp::Kind::Focus: {
      const bool wasAway = !s.focused || s.minimised;
      s.focused = op.down;
      s.minimised = op.flag;
      // The edge marks only the step from foreground to background. If focus goes first and the
      // window is minimised afterwards, wasAway is already true and no second edge is raised.
      if (!wasAway && (!s.focused || s.minimised)) s.wentToBackground = true;
      return;
    }
    case InputOp::Kind::Release:
      for (std::size_t i = 0; i < s.keys.size(); ++i) {
        // The source may be a mask of several bits. A key held by keyboard and gamepad (1 + 8 = 9)
        // that loses 8 + 64 keeps 1, so it stays held and raises no up flag.
        if (s.keys[i].Set(op.source, false)) s.KeyRaised(i);
      }
      // Passing the current position keeps the pointer where it is; if this lets go of button 0,
      // that position becomes wentUpAt.
      for (int b = 0; b < kPointerButtons; ++b) ApplyPointer(b, op.source, false, s.pointerCanvas);
      return;
  }
}

void Submit(const InputOp& op) {
  if (Admit(op)) Apply(op);
}

void SetKey(Key key, std::uint8_t source, bool down) {
  // Checked before OfKey narrows the key to a byte, where a value of 256 would turn into key 0.
  if (static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCount)
    Submit(InputOp::OfKey(key, source, down));
}
void SetPointer(int button, std::uint8_t source, bool pressed, Vec2 canvas) {
  if (button >= 0 && button < kPointerButtons) Submit(InputOp::OfPointer(button, source, pressed, canvas));
}
void MovePointer(Vec2 canvas) {
  Submit(InputOp::OfMove(canvas));
}
void SetStick(float x) {
  Submit(InputOp::OfValue(InputOp::Kind::Stick, x));
}
void SetFocus(bool focused, bool minimised) {
  const State& s = GetState();
  // Repeated window events that change nothing make no op, which keeps them away from the
  // listener.
  if (s.focused != focused || s.minimised != minimised) Submit(InputOp::OfFocus(focused, minimised));
}
void ReleaseSource(std::uint8_t source) {
  Submit(InputOp::OfRelease(source));
}

void SetListener(InputListener* l) {
  listener = l;
}
void SetPlaybackOnly(bool on) {
  playbackOnly = on;
}
bool PlaybackOnly() {
  return playbackOnly;
}
void PlayBack(const InputOp& op) {
  // The flag is up for this one op only, so live input arriving between playback ops is still
  // dropped.
  playingBack = true;
  Submit(op);
  playingBack = false;
}
InputListener* Listener() {
  return listener;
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

// Slots beyond the given keys become Key::Count, which AnyHeld skips through ValidKey. Two keys
// therefore leave two empty slots, and the defaults that were there are gone.
void Fill(std::array<Key, input_detail::kAxisKeys>& slots, std::span<const Key> keys) {
  slots.fill(Key::Count);
  for (size_t i = 0; i < keys.size() && i < slots.size(); ++i) slots[i] = keys[i];
}

InputSubsystem& TheSubsystem() {
  static InputSubsystem subsystem;
  return subsystem;
}
// Lets Install and Uninstall be called repeatedly without adding or removing the subsystem twice.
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
      // Size decides, not sign, and a tie keeps the earlier value. With no key held, a stick at
      // 0.6 and an injected -0.8 give -0.8; a held left key (-1) is not beaten by a stick at 1.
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
  // Worked out from the canvas position on each call, so after the viewport changes the same
  // canvas point gives a different window pixel.
  return Viewport::Current().CanvasToWindow(GetState().pointerCanvas);
}
Vec2 Input::pointerCanvas() {
  return GetState().pointerCanvas;
}
Vec2 Input::pointerDownCanvas() {
  return GetState().wentDownAt;
}
Vec2 Input::pointerUpCanvas() {
  return GetState().wentUpAt;
}
Vec2 Input::pointerWorld() {
  return Viewport::Current().CanvasToWorld(pointerCanvas());
}

void Input::InjectKey(Key key, bool down) {
  if (ValidKey(key)) input_detail::SetKey(key, input_detail::kInjected, down);
}

void Input::InjectPointer(Vec2 canvas, bool down) {
  input_detail::SetPointer(0, input_detail::kInjected, down, canvas);
}

void Input::InjectAxis(float value) {
  // Clamped here although Apply clamps too, because the listener is given the op before Apply sees
  // it.
  input_detail::Submit(InputOp::OfValue(InputOp::Kind::Axis, value < -1 ? -1 : (value > 1 ? 1 : value)));
}

void Input::Apply(const InputOp& op) {
  input_detail::Submit(op);
}
void Input::SetListener(InputListener* listener) {
  input_detail::SetListener(listener);
}
void Input::SetPlaybackOnly(bool on) {
  input_detail::SetPlaybackOnly(on);
}
bool Input::playbackOnly() {
  return input_detail::PlaybackOnly();
}
void Input::PlayBack(const InputOp& op) {
  input_detail::PlayBack(op);
}

// Makes one op per source bit, so that a later release by one source leaves the others holding. A
// key with held 9 gives two ops, with sources 1 and 8. The Move op sets the position even when no
// button is held.
std::vector<InputOp> Input::HeldNow() {
  const State& s = GetState();
  std::vector<InputOp> ops;
  ops.push_back(InputOp::OfFocus(s.focused, s.minimised));
  ops.push_back(InputOp::OfMove(s.pointerCanvas));
  for (int k = 0; k < kKeyCount; ++k) {
    for (int bit = 0; bit < 8; ++bit) {
      const auto source = static_cast<std::uint8_t>(1u << bit);
      if (s.keys[static_cast<size_t>(k)].held & source)
        ops.push_back(InputOp::OfKey(static_cast<Key>(k), source, true));
    }
  }
  for (int b = 0; b < input_detail::kPointerButtons; ++b) {
    for (int bit = 0; bit < 8; ++bit) {
      const auto source = static_cast<std::uint8_t>(1u << bit);
      if (s.pointer[static_cast<size_t>(b)].held & source)
        ops.push_back(InputOp::OfPointer(b, source, true, s.pointerCanvas));
    }
  }
  if (s.stickX != 0) ops.push_back(InputOp::OfValue(InputOp::Kind::Stick, s.stickX));
  if (s.injectedAxis != 0) ops.push_back(InputOp::OfValue(InputOp::Kind::Axis, s.injectedAxis));
  return ops;
}

void Input::SetMouseScale(float sx, float sy) {
  // Written straight into the state, not as an op: the scale is used up when mouse points become
  // canvas positions, before an op exists.
  GetState().mouseScale = {sx, sy};
}

void Input::ClearFrameFlags() {
  State& s = GetState();
  // Most frames no key changes, and when one does only its flags are cleared.
  if (s.raisedCount > s.raisedKeys.size()) {
    // More edges came than raisedKeys has room for, so some indices were not stored and the whole
    // table must be swept. A key pressed and released in one frame takes two of the eight places.
    for (auto& k : s.keys) k.down = k.up = false;
  } else {
    for (std::size_t i = 0; i < s.raisedCount; ++i) {
      input_detail::ButtonState& k = s.keys[s.raisedKeys[i]];
      k.down = k.up = false;
    }
  }
  s.raisedCount = 0;
  for (auto& b : s.pointer) b.down = b.up = false;
  s.wentToBackground = false;
  // Told last, when no edge of the old frame is left.
  if (InputListener* l = input_detail::Listener()) l->OnFrameCleared();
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
  input_detail::SetListener(nullptr);
  input_detail::SetPlaybackOnly(false);
  const Vec2 scale = GetState().mouseScale;
  // A fresh State also brings back the default axis keys and drops what the closed pads held. The
  // mouse scale is carried over because it describes the window, not what is pressed.
  GetState() = State{};
  GetState().mouseScale = scale;
}

int Input::GamepadCount() {
  return input_detail::GamepadCount();
}

}  // namespace engine
