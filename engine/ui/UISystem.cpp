/*
 * Turns the frame's pointer edges into button presses and clicks, and keeps the list of canvases.
 * These steps share the one State from GetState, which also holds the focus and the navigation
 * switches. BeginFrame routes the pointer first: Press remembers the button it hits, and Release
 * clicks it if the pointer lifts over the same one. Keyboard navigation follows when it is on.
 * Adding a canvas just appends it, so code that depends on drawing order calls SortCanvases first.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace ui_detail {

State& GetState() {
  static State state;
  return state;
}

bool IsNested(const Canvas& canvas) {
  // Starts at the parent, so a canvas does not count itself.
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return true;
  }
  return false;
}

}  // namespace ui_detail

using ui_detail::GetState;

namespace {
UISystem& Instance() {
  static UISystem system;
  return system;
}
bool installed = false;
}  // namespace

Color UISystem::focusColor{1, 1, 1, 1};
Color UISystem::focusOutline{0.1f, 0.07f, 0.2f, 1};
float UISystem::focusThickness = 6;

void UISystem::Install() {
  if (installed) return;
  Runtime::AddSubsystem(&Instance());
  installed = true;
}

void UISystem::Uninstall() {
  if (!installed) return;
  Runtime::RemoveSubsystem(&Instance());
  installed = false;
}

void UISystem::Reset() {
  // Canvases stay registered and the sequence counter keeps running; just the input state is
  // reset.
  ui_detail::State& s = GetState();
  s.pressed = nullptr;
  s.focus = nullptr;
  s.navigation = true;
  s.focusScopes = 0;
}

void UISystem::SetNavigationEnabled(bool enabled) {
  GetState().navigation = enabled;
  if (!enabled) GetState().focus = nullptr;
}
bool UISystem::navigationEnabled() {
  const ui_detail::State& s = GetState();
  return s.navigation || s.focusScopes > 0;
}

void UISystem::OpenFocusScope(Button* first) {
  ++GetState().focusScopes;
  if (first) GetState().focus = first;
}

void UISystem::CloseFocusScope() {
  ui_detail::State& s = GetState();
  // An extra close is ignored, so the count cannot go negative and swallow a later open.
  if (s.focusScopes > 0) --s.focusScopes;
  // The focus survives while an outer scope is open or the game has navigation on.
  if (!navigationEnabled()) s.focus = nullptr;
}
void UISystem::SetFocus(Button* button) {
  GetState().focus = button;
}
Button* UISystem::Pressed() {
  return GetState().pressed.get();
}

void UISystem::AddCanvas(Canvas* canvas) {
  ui_detail::State& s = GetState();
  // A canvas added again gets a new, higher number, so it draws above others of equal sortOrder.
  s.canvases.push_back({canvas, s.nextSequence++});
}

void UISystem::RemoveCanvas(Canvas* canvas) {
  auto& list = GetState().canvases;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.canvas == canvas; }),
             list.end());
}

void UISystem::SortCanvases() {
  // Insertion sort: a handful of canvases, nearly always in order already, and no allocation.
  auto& list = GetState().canvases;
  auto before = [](const ui_detail::CanvasEntry& a, const ui_detail::CanvasEntry& b) {
    // Sort orders 0, 5, 0 with sequences 0, 1, 2 end up as 0, 0, 5, the two zeros in the order
    // they were added.
    return a.canvas->sortOrder != b.canvas->sortOrder ? a.canvas->sortOrder < b.canvas->sortOrder
                                                      : a.sequence < b.sequence;
  };
  for (size_t i = 1; i < list.size(); ++i) {
    for (size_t j = i; j > 0 && before(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
  }
}

RectF UISystem::RectOf(const GameObject& object) {
  return ui_layout::FrameOf(object).canvasRect();
}
Vec2 UISystem::CentreOf(const GameObject& object) {
  return RectOf(object).centre();
}

void UISystem::BeginFrame() {
  RoutePointer();
  // Runs after the pointer, so a press has already cleared the focus when the keys are read.
  if (navigationEnabled()) Navigate();
}

void UISystem::RoutePointer() {
  const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
  if (!down && !up) return;
  const Vec2 downAt = Input::pointerDownCanvas(), upAt = Input::pointerUpCanvas();
  // Both edges with the button still held mean the release came first. Pressing first would
  // replace the old button and the release would then forget the new one. If it is not held, the
  // press came first, as in a quick tap.
  if (down && up && Input::GetMouseButton(0)) {
    // Let go and pressed again within one frame.
    Release(upAt);
    Press(downAt);
    return;
  }
  if (down) Press(downAt);
  if (up) Release(upAt);
}

void UISystem::Press(Vec2 at) {
  ui_detail::State& s = GetState();
  s.pressed = nullptr;
  s.focus = nullptr;  // the pointer took over; the keyboard focus shows again at the next arrow
  Button* b = ButtonAt(at);
  // A button that is not interactable leaves pressed null, so the matching release does nothing.
  if (!b || !b->interactable()) return;
  s.pressed = b;
  RunGuarded(*b, Callback::Click, [b] { b->onPointerDown.Invoke(); });
}

void UISystem::Release(Vec2 at) {
  ui_detail::State& s = GetState();
  Button* b = s.pressed.get();
  s.pressed = nullptr;
  if (!b || !b->isActiveAndEnabled()) return;
  // The listeners below may deactivate or destroy things; hold the button by reference.
  Ref<Button> held = b;
  RunGuarded(*b, Callback::Click, [b] { b->onPointerUp.Invoke(); });
  b = held.get();
  // Checked again after the onPointerUp listeners: sliding off the button before letting go
  // cancels the click, and so does a listener that disables the button or covers it.
  if (b && b->isActiveAndEnabled() && b->interactable() && ButtonAt(at) == b) {
    RunGuarded(*b, Callback::Click, [b] { b->onClick.Invoke(); });
  }
}

}  // namespace engine
