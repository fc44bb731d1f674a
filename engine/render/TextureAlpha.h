#pragma once
// A raster without a single transparent pixel is drawn as a plain copy while it is not faded:
// the same pixels as blending it, at a fraction of the software renderer's cost (the sky fills
// the screen). The mark rides on the texture itself, so drawing looks nothing up.
#include <SDL2/SDL.h>

namespace engine {

inline char kOpaqueRaster = 0;

inline void MarkOpaque(SDL_Texture* texture) {
  SDL_SetTextureUserData(texture, &kOpaqueRaster);
}

inline void SetTextureAlpha(SDL_Texture* texture, Uint8 alpha) {
  SDL_SetTextureAlphaMod(texture, alpha);
  const bool plain = alpha == 255 && SDL_GetTextureUserData(texture) == &kOpaqueRaster;
  SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

}  // namespace engine
