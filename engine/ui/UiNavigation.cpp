// Keyboard and gamepad focus for menus: the arrows move it to the nearest button in that direction,
// Return clicks it. Only buttons a tap could reach are candidates, so a modal panel keeps the focus
// inside itself.
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

bool Candidate(const Button& b) {
  return b.isActiveAndEnabled() && b.interactable();
}

bool AnyDown(Key arrow, Key pad, Key stick) {
  return Input::GetKeyDown(arrow) || Input::GetKeyDown(pad) || Input::GetKeyDown(stick);
}

// The arrow keys, the d-pad and the stick all move the focus.
Vec2 ArrowPressed() {
  if (AnyDown(Key::Left, Key::PadLeft, Key::StickLeft)) return {-1, 0};
  if (AnyDown(Key::Right, Key::PadRight, Key::StickRight)) return {1, 0};
  if (AnyDown(Key::Up, Key::PadUp, Key::StickUp)) return {0, -1};  // canvas y grows downwards
  if (AnyDown(Key::Down, Key::PadDown, Key::StickDown)) return {0, 1};
  return {0, 0};
}

}  // namespace

bool UISystem::Reachable(const Button& b) {
  return ButtonAt(CentreOf(b.gameObject())) == &b;
}

Button* UISystem::Focused() {
  Button* b = ui_detail::GetState().focus.get();
  return b && Candidate(*b) && Reachable(*b) ? b : nullptr;
}

void UISystem::Navigate() {
  const Vec2 dir = ArrowPressed();
  if (dir.x != 0 || dir.y != 0) {
    SortCanvases();
    Button* current = Focused();
    Button* best = nullptr;
    float bestScore = 0;
    const Vec2 from = current ? CentreOf(current->gameObject()) : Vec2{};
    auto visit = [&](const GameObject& o, const ui_layout::Frame& frame) {
      Button* b = o.GetComponent<Button>();
      if (!b || b == current || !Candidate(*b)) return;
      if (!current) {
        // Nothing focused yet: the first reachable button in hierarchy order.
        if (!best && Reachable(*b)) best = b;
        return;
      }
      const Vec2 v = frame.canvasRect().centre() - from;
      const float along = v.x * dir.x + v.y * dir.y;
      if (along <= 0.5f) return;
      const float across = v.x * dir.y - v.y * dir.x;
      // Straight ahead beats the same distance off to the side.
      const float score = along * along + 4 * across * across;
      if ((!best || score < bestScore) && Reachable(*b)) best = b, bestScore = score;
    };
    ui_detail::WalkCanvases(visit);
    if (best) ui_detail::GetState().focus = best;
  }
  if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::PadA)) {
    if (Button* f = Focused()) RunGuarded(*f, Callback::Click, [f] { f->onClick.Invoke(); });
  }
}

}  // namespace engine
