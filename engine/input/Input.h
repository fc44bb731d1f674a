#pragma once
// What the player is pressing: named keys, the "Horizontal" axis, and the primary pointer (left mouse
// button or the first finger). Fed by SDL events from the windowed driver, or by injection from the
// automation script and tests; works without SDL being initialised.
//
// Went-down and went-up flags are set as input arrives (before Runtime::Frame) and cleared after the
// frame by InputSubsystem, so they read true for the whole of one frame, FixedUpdate included.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputOp.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace engine {

enum class Axis { Horizontal };

// Sees every change the input layer applies (a recorder). Called on the main thread, never inside
// a query.
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void OnInput(const InputOp& op) = 0;
  // A frame's edges were just cleared: changes from here on belong to the next frame.
  virtual void OnFrameCleared() = 0;
};

class Input {
 public:
  // --- keys: held, went down this frame, went up this frame. A key pressed and released within one
  // frame reads down and up in that frame and not held.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // -1..1: the axis's keys (by default the arrows, A/D and the d-pad), the gamepad's left stick (with
  // a dead zone) and the injected value; the strongest wins. Both directions held cancel out.
  static float GetAxis(Axis axis);
  // The keys that push AXIS left and right, up to four each (more are ignored); for remapped controls.
  static void SetAxisKeys(Axis axis, std::span<const Key> negative, std::span<const Key> positive);
  // By name ("Horizontal"); an unknown name logs an error and reads 0. Resolve once, not per frame.
  static float GetAxis(std::string_view name);

  // --- pointer: button 0 is the left mouse button or a touch, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Window (drawable) pixels, origin top left, y down: the canvas position through the viewport.
  static Vec2 mousePosition();
  // UI canvas reference pixels (1920 x 1080, origin top left), through Viewport::Current().
  static Vec2 pointerCanvas();
  // Where button 0 last went down / up, in canvas pixels (both are kept when a tap fits in one frame).
  static Vec2 pointerDownCanvas();
  static Vec2 pointerUpCanvas();
  // World units, through Viewport::Current().
  static Vec2 pointerWorld();

  // --- the window: in the background while it has no keyboard focus or is minimised. The edge reads
  // true for the one frame after the window went there.
  static bool inBackground();
  static bool WentToBackground();

  // --- feeding
  static void HandleEvent(const SDL_Event& event);
  // The script and the autoplay bot. An injected key or pointer is a source of its own: it does not
  // release what the keyboard or mouse holds.
  static void InjectKey(Key key, bool down);
  static void InjectPointer(Vec2 canvas, bool down);
  static void InjectAxis(float value);
  // Mouse events come in window points; the driver sets points -> drawable pixels on high-DPI screens.
  static void SetMouseScale(float sx, float sy);

  // --- recording and playback. Every source above becomes InputOps applied here.
  static void Apply(const InputOp& op);
  // At most one listener; null to stop. The listener must outlive its registration.
  static void SetListener(InputListener* listener);
  // While a playback holds the input, only PlayBack reaches the game: the keyboard, mouse, pads,
  // script and bot change nothing.
  static void SetPlaybackOnly(bool on);
  static bool playbackOnly();
  static void PlayBack(const InputOp& op);
  // What is held now, as ops that set it up on a reset input (then ClearFrameFlags: no edges).
  static std::vector<InputOp> HeldNow();

  // --- frame boundary and setup
  static void ClearFrameFlags();  // InputSubsystem's AfterFrame
  static void Install();          // registers the InputSubsystem with the Runtime (idempotent)
  static void Uninstall();
  static void Reset();  // releases everything and closes gamepads; tests start from here
  static int GamepadCount();
};

}  // namespace engine
