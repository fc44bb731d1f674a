#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SizeBucket.h"
#include "engine/render/SvgSize.h"

namespace engine {
namespace {

constexpr std::uint64_t kBucketFlag = 1u << 31;

std::uint64_t ExactKey(SpriteId sprite, PixelSize size) {
  return (static_cast<std::uint64_t>(sprite.value) << 32) | (static_cast<std::uint64_t>(size.w) << 16) |
         static_cast<std::uint64_t>(size.h);
}

std::uint64_t BucketKey(SpriteId sprite, int width) {
  return (static_cast<std::uint64_t>(sprite.value) << 32) | kBucketFlag | static_cast<std::uint32_t>(width);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) maxWidth_ = std::min(maxWidth_, info.max_texture_width);
    if (info.max_texture_height > 0) maxHeight_ = std::min(maxHeight_, info.max_texture_height);
    if (info.num_texture_formats > 0) format_ = info.texture_formats[0];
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
  rastersOf_.clear();
  sightings_.fill({});
  stats_.entries = 0;
  stats_.bytes = 0;
}

void TextureCache::SetBudgetBytes(std::size_t bytes) {
  budget_ = bytes;
  EvictOverBudget();
}

PixelSize TextureCache::ExactSize(Vec2 pixelSize) const {
  auto side = [](float v, int limit) {
    return std::clamp(static_cast<int>(std::lround(std::min(std::fabs(v), 65536.0f))), 1, limit);
  };
  return {side(pixelSize.x, maxWidth_), side(pixelSize.y, maxHeight_)};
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

SDL_Texture* TextureCache::Find(std::uint64_t key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, it->second);
  return it->second->texture;
}

bool TextureCache::Settled(std::uint64_t key) {
  for (Sighting& s : sightings_) {
    if (s.key != key) continue;
    const bool settled = s.frame + 1 == frame_;
    s.frame = frame_;
    return settled;
  }
  sightings_[nextSighting_] = {key, frame_};
  nextSighting_ = (nextSighting_ + 1) % sightings_.size();
  return false;
}

SDL_Texture* TextureCache::Get(SpriteId sprite, Vec2 pixelSize) {
  if (!sprite.valid() || SpriteAssets::Missing(sprite)) return placeholder();
  const PixelSize size = ExactSize(pixelSize);
  const std::uint64_t exact = ExactKey(sprite, size);
  if (SDL_Texture* hit = Find(exact)) return hit;

  std::size_t bytes = 0;
  if (!rastersOf_.contains(sprite.value) || Settled(exact)) {
    SDL_Texture* texture = RasteriseExact(sprite, size, bytes);
    return texture ? Insert(exact, sprite, texture, bytes) : placeholder();
  }
  const int width = RasterWidth(sprite, pixelSize);
  const std::uint64_t bucket = BucketKey(sprite, width);
  if (SDL_Texture* hit = Find(bucket)) return hit;
  SDL_Texture* texture = RasteriseWidth(sprite, width, bytes);
  return texture ? Insert(bucket, sprite, texture, bytes) : placeholder();
}

SDL_Texture* TextureCache::Insert(std::uint64_t key, SpriteId sprite, SDL_Texture* texture, std::size_t bytes) {
  lru_.push_front(Entry{key, texture, bytes, sprite.value});
  index_.emplace(key, lru_.begin());
  ++rastersOf_[sprite.value];
  stats_.entries = lru_.size();
  stats_.bytes += bytes;
  EvictOverBudget();
  return texture;
}

SDL_Texture* TextureCache::RasteriseExact(SpriteId sprite, PixelSize size, std::size_t& bytes) {
  // Rasterised at the file's aspect, covering both sides, then fitted once to the drawn size.
  const Vec2 natural = SpriteAssets::NaturalSize(sprite);
  const float aspect = natural.x / natural.y;
  const float covering = std::max(static_cast<float>(size.w), static_cast<float>(size.h) * aspect);
  const int width = std::clamp(static_cast<int>(std::ceil(covering)), 1, maxWidth_);
  const std::string_view source = SpriteAssets::Source(sprite);
  if (!SvgRootTag(source)) {  // SDL_image leaks a little on text that is no SVG at all
    SpriteAssets::MarkBroken(sprite);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (surface && (surface->w != size.w || surface->h != size.h)) {
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, surface->format->format);
    if (fitted && SDL_SoftStretchLinear(surface, nullptr, fitted, nullptr) != 0) {
      SDL_FreeSurface(fitted);
      fitted = nullptr;
    }
    SDL_FreeSurface(surface);
    surface = fitted;
  }
  return MakeTexture(sprite, surface, bytes);
}

SDL_Texture* TextureCache::RasteriseWidth(SpriteId sprite, int width, std::size_t& bytes) {
  const std::string_view source = SpriteAssets::Source(sprite);
  if (!SvgRootTag(source)) {
    SpriteAssets::MarkBroken(sprite);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
  // Height 0: IMG_LoadSizedSVG_RW keeps the file's aspect ratio from the width.
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  return MakeTexture(sprite, surface, bytes);
}

SDL_Texture* TextureCache::MakeTexture(SpriteId sprite, SDL_Surface* surface, std::size_t& bytes) {
  // In the renderer's own format: a blit that has to swap channels takes the slow generic path.
  if (surface && format_ != 0 && surface->format->format != format_ && SDL_ISPIXELFORMAT_ALPHA(format_)) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format_, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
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
    if (auto it = rastersOf_.find(victim.sprite); it != rastersOf_.end() && --it->second <= 0) rastersOf_.erase(it);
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
