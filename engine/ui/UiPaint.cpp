// Drawing the canvases back to front through the renderer's painter.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

void PaintObject(const GameObject& o, const ui_layout::Frame& frame, UiPainter& painter) {
  const auto& components = o.components();
  // The button's state colour first, so its own image is drawn with it this frame.
  for (const auto& c : components) {
    // This pass includes disabled buttons, which the loop below skips: they reset their target to
    // white, or its last state colour would stay.
    if (auto* b = dynamic_cast<const Button*>(c.get())) {
      if (Image* target = b->target()) target->SetStateTint(b->enabled() ? b->stateColor() : Color::white());
    }
  }
  const RectF rect = frame.canvasRect();
  // Components of one object share its rect and are drawn in list order, later ones on top.
  for (const auto& c : components) {
    if (!c->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      painter.DrawImage(image->sprite, rect, image->drawColor(), image->fill(), image->preserveAspect);
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      if (!text->text().empty()) painter.DrawText(text->text(), rect, text->style());
    }
  }
}

}  // namespace

void UISystem::Paint(UiPainter& painter) {
  // WalkCanvases takes the list as it stands, so the sort has to come first.
  SortCanvases();
  auto visit = [&](const GameObject& o, const ui_layout::Frame& frame) { PaintObject(o, frame, painter); };
  ui_detail::WalkCanvases(visit);
  if (!navigationEnabled()) return;
  // Drawn after the walk, so the frame lies over every widget.
  if (Button* f = Focused()) {
    const RectF rect = RectOf(f->gameObject());
    // With thickness 6 the dark rect reaches 12 beyond the button on each side and the light one
    // 6, one thickness apart.
    painter.DrawRect(rect.Inflated(2 * focusThickness), focusOutline, false, focusThickness);
    painter.DrawRect(rect.Inflated(focusThickness), focusColor, false, focusThickness);
  }
}

}  // namespace engine
