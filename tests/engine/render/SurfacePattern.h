#pragma once
// Surfaces for raster tests: a pattern with every pixel different, so a moved or lost row shows,
// and an exact comparison of two surfaces' pixels.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace rendertest {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// `seed` tells two patterns of one size apart.
inline Surface Pattern(int w, int h, Uint32 seed = 0) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      row[x] = (static_cast<Uint32>(x) * 2654435761u ^ static_cast<Uint32>(y) * 40503u) + seed;
  }
  return s;
}

inline bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
  for (int y = 0; y < a.h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                    static_cast<std::size_t>(a.w) * 4) != 0)
      return false;
  }
  return true;
}

}  // namespace rendertest
