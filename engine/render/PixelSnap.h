#pragma once
// A texture made at the size it is drawn lands on whole pixels at exactly its own size, so the
// software renderer blits it unscaled (a scaled blit costs it several times more). A texture of
// another size (a bucket raster of a sprite still growing) is drawn at the rect as given.
#include <SDL2/SDL.h>

#include <cmath>

#include "engine/render/TextureCache.h"

namespace engine {

// `rect` moved onto whole pixels at w x h, when that is its size give or take a pixel.
inline SDL_FRect SnappedTo(SDL_FRect rect, int w, int h) {
  if (std::fabs(static_cast<float>(w) - rect.w) > 1.f || std::fabs(static_cast<float>(h) - rect.h) > 1.f)
    return rect;
  // Centred where the rect is centred, so a pixel of rounding does not shift one side only.
  const float x = std::round(rect.x + (rect.w - static_cast<float>(w)) / 2);
  const float y = std::round(rect.y + (rect.h - static_cast<float>(h)) / 2);
  return {x, y, static_cast<float>(w), static_cast<float>(h)};
}

// With a trim, the rect is snapped as the whole raster would be and the texture's part of it
// given, so a trimmed texture lands on the very pixels it would have covered whole.
inline SDL_FRect PixelSnapped(SDL_Texture* texture, SDL_FRect rect, const Trim* trim = nullptr) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return rect;
  if (!trim) return SnappedTo(rect, w, h);
  const SDL_FRect whole = SnappedTo(rect, trim->whole.w, trim->whole.h);
  return {whole.x + static_cast<float>(trim->x), whole.y + static_cast<float>(trim->y), static_cast<float>(w),
          static_cast<float>(h)};
}

}  // namespace engine
