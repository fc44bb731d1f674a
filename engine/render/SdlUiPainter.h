#pragma once
// Draws the UI through SDL: canvas rects (1920 x 1080 reference pixels) are mapped into the
// letterboxed field of the viewport, sprites come from the texture cache, text from the text cache.
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/core/Viewport.h"
#include "engine/ui/UiPainter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache;
class TextCache;

class SdlUiPainter : public UiPainter {
 public:
  // Nothing is owned; all must outlive the painter. `view` is read at each call.
  SdlUiPainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& text, const Viewport& view);

  void DrawImage(std::string_view sprite, RectF canvasRect, Color tint, const ImageFill& fill,
                 bool preserveAspect) override;
  void DrawText(std::string_view text, RectF canvasRect, const TextStyle& style) override;
  void DrawRect(RectF canvasRect, Color color, bool filled, float thickness) override;

  // The window-pixel rect of a canvas rect.
  RectF ToWindow(RectF canvasRect) const;

 private:
  void DrawRadial(SDL_Texture* texture, RectF rect, Color tint, float amount);
  int FittingSize(std::string_view text, RectF rect, const TextStyle& style);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  TextCache& text_;
  const Viewport& view_;
  // Auto-shrunk text: the size found for a widget, until its revision or rect changes.
  struct Fit {
    std::uint32_t revision;
    float w, h;
    int pixelSize;
  };
  std::unordered_map<const void*, Fit> fits_;
};

}  // namespace engine
