#pragma once
// A texture made at the size it is drawn lands on whole pixels at exactly its own size, so the
// software renderer blits it unscaled (a scaled blit costs it several times more). A texture of
// another size (a bucket raster of a sprite still growing) is drawn at the rect as given.
#include <SDL2/SDL.h>

#include <cmath>

namespace engine {

inline SDL_FRect PixelSnapped(SDL_Texture* texture, SDL_FRect rect) {
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return rect;
  if (std::fabs(static_cast<float>(w) - rect.w) > 1.f || std::fabs(static_cast<float>(h) - rect.h) > 1.f)
    return rect;
  // Centred where the rect is centred, so a pixel of rounding does not shift one side only.
  const float x = std::round(rect.x + (rect.w - static_cast<float>(w)) / 2);
  const float y = std::round(rect.y + (rect.h - static_cast<float>(h)) / 2);
  return {x, y, static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
