#pragma once
// Textures rasterised from the SVG sprites, bound to one SDL renderer. A sprite is rasterised at
// exactly the whole-pixel size it is drawn at, so that drawing it is an unscaled blit (a scaled one
// costs the software renderer several times more). A size still changing from frame to frame (a
// sprite growing) borrows a raster of a coarse size bucket instead of rasterising every frame.
// Least recently used textures are dropped past a memory budget.
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawKindWarmUp.h"
#include "engine/render/RasterStore.h"
#include "engine/render/SpriteAssets.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct PixelSize {
  int w = 0, h = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

// A raster kept without its wholly transparent margins: the texture is the part at (x, y) of a
// raster of `whole` size. Drawing that part there gives the same pixels as drawing the whole,
// with less to keep and less to blend (scenery layers are mostly empty sky).
struct Trim {
  int x = 0, y = 0;
  PixelSize whole;
};

class TextureCache {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = 256u << 20;

  // `renderer` is not owned and must outlive the cache.
  explicit TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture of `sprite` for drawing at `pixelSize` window pixels: of exactly ExactSize when the
  // sprite has no raster yet or this size was also asked for in the frame before; otherwise, while
  // the size is new, a bucket raster big enough not to upscale. Missing or broken files give the
  // magenta placeholder. Owned by the cache: valid until the next Get or Clear.
  SDL_Texture* Get(SpriteId sprite, Vec2 pixelSize);
  // The same for a caller that draws a trimmed texture where it belongs (unscaled and unturned
  // only): large exact rasters come trimmed, and `trim` says how (null when whole).
  SDL_Texture* Get(SpriteId sprite, Vec2 pixelSize, const Trim*& trim);
  // A new frame begins: sizes asked for in the one before count as settled.
  void BeginFrame();
  // Large textures not drawn for `frames` frames are dropped whatever the budget (0: never): the
  // other world's scenery or the loading backdrop would otherwise hold most of the memory. Large
  // textures made ahead and not drawn yet go once not asked for again in kPreparedIdleTimes as
  // many frames: a scene coming soon asks again, one that did not come must not hold them forever.
  void SetIdleFrames(std::uint32_t frames) { idleFrames_ = frames; }
  static constexpr std::size_t kIdleFromBytes = 1u << 20;
  static constexpr std::uint32_t kPreparedIdleTimes = 4;
  // Between BeginBatch and EndBatch a miss is only noted and Get gives null; EndBatch rasterises
  // every noted miss at once on a few worker threads and says how many textures it made, so a
  // frame that needs several new rasters (the first menu frame, a level opening) waits for a
  // share of them rather than for their sum.
  void BeginBatch() { batching_ = true; }
  std::size_t EndBatch();
  // While on, Get gives null (what is asked for is hidden) and queues a miss with Prepare; what
  // it finds counts as made ahead, not drawn. The first frame drawn with it off after frames with
  // it on shows what the cover hid: large textures asked for only under the cover and not drawn
  // then are of a scene that is gone (the menu's world under the loading backdrop, when a level
  // of the other world opens) and are dropped at the next BeginFrame.
  void SetDeferring(bool on);
  SDL_Texture* placeholder();
  // Rasters are looked up in `store` before rasterising, and kept there after; null: none.
  void SetStore(std::unique_ptr<RasterStore> store);
  // Drops every texture (a resized window or a lost device): each is made again when next drawn.
  void Clear();

  // Queues the exact raster of `sprite` at `pixelSize` (trimmable as Get with a trim asks) to be
  // made on a background thread, so that showing it later (the other world's scenery when a
  // level opens) waits for nothing. BeginFrame takes one made raster a frame into the cache (or
  // several small ones, see kAdoptBytesPerFrame), and it stays there, unseen, until it is drawn
  // or the cache must make room for a new scene. What is cached, queued or cannot be drawn is
  // not queued again.
  void Prepare(SpriteId sprite, Vec2 pixelSize, bool trimmable);
  // The same for the bucket raster a draw at `pixelSize` borrows while its size keeps changing
  // (a shot growing as it flies).
  void PrepareBucket(SpriteId sprite, Vec2 pixelSize);
  // BeginFrame takes in more than one made raster only while they come to less than this.
  static constexpr std::size_t kAdoptBytesPerFrame = 512u << 10;
  // Blocks until everything queued is made and taken into the cache, so that a benchmark or a
  // test does not depend on the background thread's pace.
  void WaitForPrepared();
  // Blocks until the background thread has made all it may make now (all queued, or as much as
  // may wait to be taken), taking nothing in: a test sees what BeginFrame then takes.
  void WaitForMade();
  // Queued or made rasters not yet taken into the cache.
  std::size_t preparing() const;
  // From the next frame on, BeginFrame meets each kind of draw once (DrawKindWarmUp), so that
  // the GL driver compiles for them while the menu is up. Once per cache.
  void WarmUpDrawKinds() { drawKinds_.Arm(); }

  // The whole-pixel size a draw at `pixelSize` gets, within the renderer's texture limits.
  PixelSize ExactSize(Vec2 pixelSize) const;
  // The width a bucket raster of that draw size has: the bucket of the width that covers both
  // sides at the file's aspect ratio, within the renderer's texture limits.
  int RasterWidth(SpriteId sprite, Vec2 pixelSize) const;

  struct Stats {
    std::size_t rasterised = 0;  // SVG rasterisations since creation
    std::size_t loaded = 0;      // rasters taken from the store instead
    std::size_t prepared = 0;    // textures made ahead by Prepare
    std::size_t evicted = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  const Stats& stats() const { return stats_; }
  std::size_t budgetBytes() const { return budget_; }
  // Textures drawn in the current frame are never dropped for the budget: a frame that needs more
  // than the budget goes over it rather than rasterising its own sprites again and again.
  void SetBudgetBytes(std::size_t bytes);
  // The budget for drawing into `w` x `h` pixels: a few screens' worth, so that sprites not drawn
  // for a while (the other world's scenery) make room.
  static std::size_t BudgetFor(int w, int h);

 private:
  struct Entry {
    std::uint64_t key;
    SDL_Texture* texture;
    std::size_t bytes;
    std::uint32_t sprite;
    std::uint32_t usedFrame;
    Trim trim{};
    bool trimmed;
    bool prepared;         // made ahead, not drawn yet
    bool covered = false;  // asked for while deferring, not drawn since
  };
  struct Sighting {
    std::uint64_t key = 0;
    std::uint32_t frame = 0;
  };
  // One raster to make: the SVG at `width` (its own aspect), then fitted to `fit` unless that is 0.
  struct Job {
    std::uint64_t key;
    SpriteId sprite;
    std::string_view source;
    int width;
    PixelSize fit;
    bool trimmable = false;
    SDL_Surface* surface = nullptr;
    bool loaded = false;   // from the store
    bool opaque = false;   // no pixel less than fully opaque
    bool ahead = false;    // made by Prepare
    bool covered = false;  // asked for by a draw under a cover
    std::uint32_t askedFrame = 0;
    std::uint32_t generation = 0;  // of a background job: stale once the cache was cleared
    bool trimmed = false;
    Trim trim{};
  };
  SDL_Texture* Lookup(SpriteId sprite, Vec2 pixelSize, bool trimmable, const Trim** trim);
  // The job for the exact raster at `size`; its width 0 when the file cannot be rasterised.
  Job ExactJob(SpriteId sprite, PixelSize size, bool trimmable) const;
  // The first made raster into the cache if it has at most `room` bytes; its bytes, 0 when none.
  std::size_t AdoptPrepared(std::size_t room);
  void Queue(Job job);                // to the background thread (started by the first call)
  void WarmUp(SDL_Texture* texture);  // a made-ahead texture drawn out of sight, before the frame
  struct Background;
  Entry* Find(std::uint64_t key);
  // The same for a hidden draw: the entry counts as asked for ahead, not drawn.
  Entry* FindCovered(std::uint64_t key);
  void DropIdle();
  void DropCoveredUnseen();
  Entry* Make(Job& job);    // on the calling thread
  Entry* Finish(Job& job);  // the job's surface into a cached texture; null when it failed
  static void Rasterise(Job& job, std::uint32_t format, const RasterStore* store);  // any thread
  // True when `key` was also asked for in the previous frame; notes this frame's sighting.
  bool Settled(std::uint64_t key);
  void EvictOverBudget();
  void Evict(std::list<Entry>::iterator victim);
  void ReleaseDropped();

  SDL_Renderer* renderer_;
  std::size_t budget_;
  int maxWidth_ = 8192, maxHeight_ = 8192;
  std::uint32_t format_ = 0;  // the renderer's own texture format, 0 when unknown
  SDL_Texture* placeholder_ = nullptr;
  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index_;
  std::unordered_map<std::uint32_t, int> rastersOf_;  // sprite -> textures cached
  // Recent misses of exact sizes, a small ring so that noting them never allocates.
  std::array<Sighting, 64> sightings_{};
  std::size_t nextSighting_ = 0;
  std::uint32_t frame_ = 1;
  std::uint32_t idleFrames_ = 0;
  bool batching_ = false;
  bool deferring_ = false;
  std::uint32_t coveredFrame_ = 0;    // the last frame that drew with deferring on
  std::uint32_t uncoveredFrame_ = 0;  // the first frame drawn with it off after such frames
  std::vector<Job> jobs_;
  std::unique_ptr<RasterStore> store_;
  std::unique_ptr<Background> background_;  // started by the first Prepare
  Stats stats_;
  DrawKindWarmUp drawKinds_;
};

}  // namespace engine
