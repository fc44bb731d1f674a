#pragma once
// Textures rasterised from the SVG sprites, one per (sprite, size bucket), least recently used ones
// dropped past a memory budget. Bound to one SDL renderer.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/SpriteAssets.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = 256u << 20;

  // `renderer` is not owned and must outlive the cache.
  explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture of `sprite` big enough to be drawn at `pixelSize` window pixels without upscaling.
  // Rasterises only when this size bucket is not cached. Missing or broken files give the magenta
  // placeholder. Owned by the cache: valid until the next Get or Clear.
  SDL_Texture* Get(SpriteId sprite, Vec2 pixelSize);
  SDL_Texture* placeholder();
  void Clear();

  // The width the SVG is rasterised at for that draw size: the bucket of the width that covers
  // both sides at the file's aspect ratio, within the renderer's texture limits.
  int RasterWidth(SpriteId sprite, Vec2 pixelSize) const;

  struct Stats {
    std::size_t rasterised = 0;  // SVG rasterisations since creation
    std::size_t evicted = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  const Stats& stats() const { return stats_; }
  std::size_t budgetBytes() const { return budget_; }
  void SetBudgetBytes(std::size_t bytes);

 private:
  struct Entry {
    std::uint64_t key;
    SDL_Texture* texture;
    std::size_t bytes;
  };
  SDL_Texture* Rasterise(SpriteId sprite, int width, std::size_t& bytes);
  void EvictOverBudget();

  SDL_Renderer* renderer_;
  std::size_t budget_;
  int maxWidth_ = 8192, maxHeight_ = 8192;
  SDL_Texture* placeholder_ = nullptr;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index_;
  Stats stats_;
};

}  // namespace engine
