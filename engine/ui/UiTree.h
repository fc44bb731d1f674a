#pragma once
// The registered canvases and the press/focus state, shared by UISystem's parts. Engine-internal.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace engine::ui_detail {

struct CanvasEntry {
  Canvas* canvas;
  std::uint64_t sequence;  // enable order breaks sortOrder ties
};

struct State {
  std::vector<CanvasEntry> canvases;  // kept in drawing order by SortCanvases
  std::uint64_t nextSequence = 0;
  Ref<Button> pressed;
  Ref<Button> focus;
  bool navigation = true;
  int focusScopes = 0;  // dialogs open that take the keys while navigation is off
};

State& GetState();
// True for a Canvas with a Canvas above it: it is drawn as part of that one.
bool IsNested(const Canvas& canvas);

}  // namespace engine::ui_detail
