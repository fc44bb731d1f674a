#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SizeBucket.h"
#include "engine/render/SvgSize.h"

namespace engine {
namespace {

std::uint64_t KeyOf(SpriteId sprite, int width) {
  return (static_cast<std::uint64_t>(sprite.value) << 32) | static_cast<std::uint32_t>(width);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) maxWidth_ = std::min(maxWidth_, info.max_texture_width);
    if (info.max_texture_height > 0) maxHeight_ = std::min(maxHeight_, info.max_texture_height);
  }
}

TextureCache::~TextureCache() {
  Clear();
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void TextureCache::Clear() {
  for (Entry& e : lru_) SDL_DestroyTexture(e.texture);
  lru_.clear();
  index_.clear();
  stats_.entries = 0;
  stats_.bytes = 0;
}

void TextureCache::SetBudgetBytes(std::size_t bytes) {
  budget_ = bytes;
  EvictOverBudget();
}

int TextureCache::RasterWidth(SpriteId sprite, Vec2 pixelSize) const {
  const Vec2 natural = SpriteAssets::NaturalSize(sprite);
  const float aspect = natural.x / natural.y;  // width per height
  const float needed = std::max(std::fabs(pixelSize.x), std::fabs(pixelSize.y) * aspect);
  int width = SizeBucket(static_cast<int>(std::ceil(std::min(needed, 65536.0f))));
  width = std::min(width, maxWidth_);
  width = std::min(width, static_cast<int>(static_cast<float>(maxHeight_) * aspect));
  return std::max(width, 1);
}

SDL_Texture* TextureCache::Get(SpriteId sprite, Vec2 pixelSize) {
  if (!sprite.valid() || SpriteAssets::Missing(sprite)) return placeholder();
  const int width = RasterWidth(sprite, pixelSize);
  const std::uint64_t key = KeyOf(sprite, width);
  if (auto it = index_.find(key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->texture;
  }
  std::size_t bytes = 0;
  SDL_Texture* texture = Rasterise(sprite, width, bytes);
  if (!texture) return placeholder();
  lru_.push_front(Entry{key, texture, bytes});
  index_.emplace(key, lru_.begin());
  stats_.entries = lru_.size();
  stats_.bytes += bytes;
  EvictOverBudget();
  return texture;
}

SDL_Texture* TextureCache::Rasterise(SpriteId sprite, int width, std::size_t& bytes) {
  const std::string_view source = SpriteAssets::Source(sprite);
  // SDL_image leaks a little on text that is no SVG at all; such files never reach it.
  if (!SvgRootTag(source)) {
    SpriteAssets::MarkBroken(sprite);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  // Height 0: IMG_LoadSizedSVG_RW keeps the file's aspect ratio from the width.
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) {
    bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
  }
  if (!texture) {
    SpriteAssets::MarkBroken(sprite);
    return nullptr;
  }
  ++stats_.rasterised;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void TextureCache::EvictOverBudget() {
  // The entry just used stays even when it alone is over the budget.
  while (stats_.bytes > budget_ && lru_.size() > 1) {
    Entry& victim = lru_.back();
    SDL_DestroyTexture(victim.texture);
    stats_.bytes -= victim.bytes;
    index_.erase(victim.key);
    lru_.pop_back();
    ++stats_.evicted;
  }
  stats_.entries = lru_.size();
}

SDL_Texture* TextureCache::placeholder() {
  if (!placeholder_) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
  return placeholder_;
}

}  // namespace engine
