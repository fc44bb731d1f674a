#pragma once
// What the UI needs from whoever draws it. The renderer implements it; UISystem::Paint calls it for
// every active widget, back to front. All rects are in canvas reference pixels.
#include <string_view>

#include "engine/ui/UiTypes.h"

namespace engine {

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  // `sprite` is an asset path such as "ui/button.svg"; empty draws a plain rect in `tint`.
  virtual void DrawImage(std::string_view sprite, RectF canvasRect, Color tint, const ImageFill& fill,
                         bool preserveAspect) = 0;
  // Never called with empty text.
  virtual void DrawText(std::string_view text, RectF canvasRect, const TextStyle& style) = 0;
  virtual void DrawRect(RectF canvasRect, Color color, bool filled, float thickness) = 0;
};

}  // namespace engine
