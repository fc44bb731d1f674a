/*
 * Draws one small sample per Step, chosen by a counter: first a faded fill, then an untextured
 * fan, then four ways of drawing each of four textures. A texture is made when its shape first
 * comes up and kept for that shape's other kinds. The last step destroys them all; the destructor
 * does it when the round stopped early.
 */
#include "engine/render/DrawKindWarmUp.h"

#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr int kShapes = 4;
// Per shape: plain copy blended, plain copy opaque, mirrored copy, and a fan of triangles.
constexpr int kPerShape = 4;
// Before the shapes: a faded fill and an untextured fan.
constexpr int kUntextured = 2;

SDL_Texture* MakeShape(SDL_Renderer* renderer, int shape) {
  // Bit 0 of the shape makes the width a power of two, bit 1 the height: shape 1 is 32 x 30, shape
  // 3 is 32 x 32.
  const int w = (shape & 1) ? 32 : 30, h = (shape & 2) ? 32 : 30;
  // The format and settings every cached raster and text texture has.
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0x80ffffffu);
  SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void Fan(SDL_Renderer* renderer, SDL_Texture* texture) {
  const SDL_Color c{255, 255, 255, 128};
  // Texture coordinates run from 0 to 1, so the same triangle serves every shape; with a null
  // texture only the vertex colour is drawn.
  const SDL_Vertex v[3] = {{{0, 0}, c, {0, 0}}, {{8, 0}, c, {1, 0}}, {{0, 8}, c, {0, 1}}};
  SDL_RenderGeometry(renderer, texture, v, 3, nullptr, 0);
}

}  // namespace

DrawKindWarmUp::~DrawKindWarmUp() {
  for (SDL_Texture* t : shapes_) {
    if (t) SDL_DestroyTexture(t);
  }
}

int DrawKindWarmUp::Kinds() {
  return kUntextured + kShapes * kPerShape;
}

bool DrawKindWarmUp::Step(SDL_Renderer* renderer) {
  if (!armed_ || next_ >= Kinds() || !renderer) return false;
  // Counted before drawing, so a kind whose texture cannot be made is passed over and the round
  // still ends.
  const int kind = next_++;
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  if (kind == 0) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 128);
    const SDL_FRect dot{0, 0, 1, 1};
    SDL_RenderFillRectF(renderer, &dot);
  } else if (kind == 1) {
    Fan(renderer, nullptr);
  } else {
    // Kind 9 gives (9 - 2) / 4 = shape 1, and the remainder 3 picks the textured fan.
    const int shape = (kind - kUntextured) / kPerShape;
    SDL_Texture*& t = shapes_[static_cast<std::size_t>(shape)];
    if (!t) t = MakeShape(renderer, shape);
    if (t) {
      int w = 0, h = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      // At its own size and scaled: the driver may take a shorter path for an unscaled copy.
      const SDL_Rect whole{0, 0, w, h}, scaled{0, 0, 8, 8};
      switch ((kind - kUntextured) % kPerShape) {
        case 0:
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
          SDL_RenderCopy(renderer, t, nullptr, &whole);
          SDL_RenderCopy(renderer, t, nullptr, &scaled);
          break;
        case 1:
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
          SDL_RenderCopy(renderer, t, nullptr, &whole);
          SDL_RenderCopy(renderer, t, nullptr, &scaled);
          break;
        case 2:
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
          SDL_RenderCopyEx(renderer, t, nullptr, &whole, 0, nullptr, SDL_FLIP_HORIZONTAL);
          SDL_RenderCopyEx(renderer, t, nullptr, &scaled, 30, nullptr, SDL_FLIP_NONE);
          break;
        default:
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
          Fan(renderer, t);
          break;
      }
    }
  }
  if (next_ >= Kinds()) {
    for (SDL_Texture*& s : shapes_) {
      if (s) SDL_DestroyTexture(s);
      // Nulled so that the destructor does not destroy it a second time.
      s = nullptr;
    }
  }
  return true;
}

}  // namespace engine
