#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <thread>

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

std::size_t TextureCache::BudgetFor(int w, int h) {
  constexpr std::size_t kScreens = 10, kFloor = 32u << 20;
  return std::max(kFloor, kScreens * static_cast<std::size_t>(std::max(w, 1)) *
                              static_cast<std::size_t>(std::max(h, 1)) * 4);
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
  it->second->usedFrame = frame_;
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

  Job job{exact, sprite, SpriteAssets::Source(sprite), 0, size};
  if (!rastersOf_.contains(sprite.value) || Settled(exact)) {
    // Rasterised at the file's aspect, covering both sides, then fitted once to the drawn size.
    const Vec2 natural = SpriteAssets::NaturalSize(sprite);
    const float covering =
        std::max(static_cast<float>(size.w), static_cast<float>(size.h) * natural.x / natural.y);
    job.width = std::clamp(static_cast<int>(std::ceil(covering)), 1, maxWidth_);
  } else {
    job.width = RasterWidth(sprite, pixelSize);
    job.key = BucketKey(sprite, job.width);
    job.fit = {};
    if (SDL_Texture* hit = Find(job.key)) return hit;
  }
  // SDL_image leaks a little on text that is no SVG at all; such files never reach it.
  if (!SvgRootTag(job.source)) {
    SpriteAssets::MarkBroken(sprite);
    return placeholder();
  }
  if (batching_) {
    const bool noted =
        std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == job.key; });
    if (!noted) jobs_.push_back(job);
    return nullptr;
  }
  SDL_Texture* texture = Make(job);
  return texture ? texture : placeholder();
}

SDL_Texture* TextureCache::Make(Job& job) {
  Rasterise(job, format_);
  return Finish(job);
}

std::size_t TextureCache::EndBatch() {
  batching_ = false;
  // A few at a time: each raster of a full-screen layer holds tens of megabytes until its
  // texture is made, and a level opening asks for many.
  constexpr std::size_t kAtOnce = 4;
  const std::size_t threads =
      std::min<std::size_t>(kAtOnce, std::max(1u, std::thread::hardware_concurrency()));
  std::size_t made = 0;
  for (std::size_t first = 0; first < jobs_.size(); first += threads) {
    const std::size_t end = std::min(jobs_.size(), first + threads);
    {
      std::vector<std::jthread> workers;
      for (std::size_t i = first + 1; i < end; ++i)
        workers.emplace_back([this, i] { Rasterise(jobs_[i], format_); });
      Rasterise(jobs_[first], format_);
    }
    for (std::size_t i = first; i < end; ++i) made += Finish(jobs_[i]) ? 1u : 0u;
  }
  jobs_.clear();
  return made;
}

void TextureCache::Rasterise(Job& job, std::uint32_t format) {
  SDL_RWops* rw = SDL_RWFromConstMem(job.source.data(), static_cast<int>(job.source.size()));
  // Height 0: IMG_LoadSizedSVG_RW keeps the file's aspect ratio from the width.
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, job.width, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (surface && job.fit.w > 0 && (surface->w != job.fit.w || surface->h != job.fit.h)) {
    SDL_Surface* fitted =
        SDL_CreateRGBSurfaceWithFormat(0, job.fit.w, job.fit.h, 32, surface->format->format);
    if (fitted && SDL_SoftStretchLinear(surface, nullptr, fitted, nullptr) != 0) {
      SDL_FreeSurface(fitted);
      fitted = nullptr;
    }
    SDL_FreeSurface(surface);
    surface = fitted;
  }
  // In the renderer's own format: a blit that has to swap channels takes the slow generic path.
  if (surface && format != 0 && surface->format->format != format && SDL_ISPIXELFORMAT_ALPHA(format)) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  job.surface = surface;
}

SDL_Texture* TextureCache::Finish(Job& job) {
  SDL_Texture* texture = job.surface ? SDL_CreateTextureFromSurface(renderer_, job.surface) : nullptr;
  std::size_t bytes = 0;
  if (job.surface) {
    bytes = static_cast<std::size_t>(job.surface->w) * static_cast<std::size_t>(job.surface->h) * 4;
    SDL_FreeSurface(job.surface);
    job.surface = nullptr;
  }
  if (!texture) {
    SpriteAssets::MarkBroken(job.sprite);
    return nullptr;
  }
  ++stats_.rasterised;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  lru_.push_front(Entry{job.key, texture, bytes, job.sprite.value, frame_});
  index_.emplace(job.key, lru_.begin());
  ++rastersOf_[job.sprite.value];
  stats_.entries = lru_.size();
  stats_.bytes += bytes;
  EvictOverBudget();
  return texture;
}

void TextureCache::EvictOverBudget() {
  // The entry just used stays even when it alone is over the budget, and so does all this frame drew.
  while (stats_.bytes > budget_ && lru_.size() > 1) {
    Entry& victim = lru_.back();
    if (victim.usedFrame == frame_) break;  // most recently used first: the rest were used now too
    SDL_DestroyTexture(victim.texture);
    stats_.bytes -= victim.bytes;
    index_.erase(victim.key);
    if (auto it = rastersOf_.find(victim.sprite); it != rastersOf_.end() && --it->second <= 0)
      rastersOf_.erase(it);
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
