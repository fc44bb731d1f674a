#pragma once
// Routes the pointer and the menu keys to buttons, and walks the canvases for drawing.
//
// In BeginFrame (after the frame's input has been fed): a press goes to the topmost button under the
// pointer — drawing order is canvas sortOrder, then hierarchy order — counting only objects active in
// the hierarchy; a press on a raycast-target image is taken by the button it belongs to, or by nobody.
// With navigation on, the arrows (keys or d-pad) move a focus between reachable interactable buttons
// and Return (or the gamepad's A) clicks the focused one.
//
// Static facade over one subsystem instance; Install() registers it with the Runtime.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class GameObject;

class UISystem : public Subsystem {
 public:
  static void Install();  // idempotent
  static void Uninstall();
  static void Reset();  // forgets press and focus, navigation back on; tests start from here

  // The game turns navigation off during play, where the arrows walk the player.
  static void SetNavigationEnabled(bool enabled);
  // On while enabled, or while a dialog that appears in play holds a focus scope.
  static bool navigationEnabled();
  // A dialog shown over play takes the arrows and Return until it closes, whatever the game set;
  // FIRST (may be null) gets the focus. Scopes nest; each open needs one close.
  static void OpenFocusScope(Button* first);
  static void CloseFocusScope();
  // The focused button, or null (none, or it can no longer take a press).
  static Button* Focused();
  static void SetFocus(Button* button);
  // The button the pointer went down on, while the pointer is held.
  static Button* Pressed();

  // Every active widget of every active canvas, back to front, then the focus frame.
  static void Paint(UiPainter& painter);
  // The focus frame: a light ring inside a dark one, so it shows on light and dark buttons alike.
  static Color focusColor;
  static Color focusOutline;
  static float focusThickness;

  // The button a press at `canvasPoint` goes to (interactable or not), or null when nothing or a
  // blocking image is there.
  static Button* ButtonAt(Vec2 canvasPoint);
  // The object's rect and its centre on the canvas (the automation script taps there).
  static RectF RectOf(const GameObject& object);
  static Vec2 CentreOf(const GameObject& object);

  // Canvas use.
  static void AddCanvas(Canvas* canvas);
  static void RemoveCanvas(Canvas* canvas);

  void BeginFrame() override;

 private:
  static void SortCanvases();
  static void RoutePointer();
  static void Press(Vec2 at);
  static void Release(Vec2 at);
  static void Navigate();
  static bool Reachable(const Button& button);
};

}  // namespace engine
