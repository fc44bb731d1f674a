#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

#include "engine/render/FirstFrameRasters.h"
#include "engine/render/SizeBucket.h"
#include "engine/render/SvgSize.h"
#include "engine/render/TextureAlpha.h"

namespace engine {
namespace {

// Sides stay below 1 << 14 (the texture limit is at most 8192), so the flags never meet a width.
constexpr std::uint64_t kBucketFlag = 1u << 31;
constexpr std::uint64_t kTrimmedFlag = 1u << 30;
// Smaller rasters are kept whole: trimming them saves little and costs a scan.
constexpr int kTrimFromPixels = 256 * 256;

// Small rasters are never trimmed, so a turned and an unturned draw share one.
bool Trimmable(PixelSize size, bool asked) {
  return asked && static_cast<long long>(size.w) * size.h >= kTrimFromPixels;
}

std::uint64_t ExactKey(SpriteId sprite, PixelSize size, bool trimmable) {
  trimmable = Trimmable(size, trimmable);
  return (static_cast<std::uint64_t>(sprite.value) << 32) | (trimmable ? kTrimmedFlag : 0) |
         (static_cast<std::uint64_t>(size.w) << 16) | static_cast<std::uint64_t>(size.h);
}

// The smallest part of `s` holding every pixel that is not wholly transparent; false when it is
// not worth keeping apart (it covers most of the raster, or nothing at all).
bool OpaquePart(const SDL_Surface& s, SDL_Rect& part) {
  const std::uint32_t mask = s.format->Amask;
  if (mask == 0 || s.format->BytesPerPixel != 4) return false;
  auto row = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(s.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s.pitch);
  };
  auto rowEmpty = [&](int y) {
    const std::uint32_t* p = row(y);
    for (int x = 0; x < s.w; ++x) {
      if (p[x] & mask) return false;
    }
    return true;
  };
  int top = 0, bottom = s.h - 1;
  while (top <= bottom && rowEmpty(top)) ++top;
  if (top > bottom) return false;
  while (rowEmpty(bottom)) --bottom;
  int left = s.w, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint32_t* p = row(y);
    for (int x = 0; x < left; ++x) {
      if (p[x] & mask) {
        left = x;
        break;
      }
    }
    for (int x = s.w - 1; x > right; --x) {
      if (p[x] & mask) {
        right = x;
        break;
      }
    }
  }
  part = {left, top, right - left + 1, bottom - top + 1};
  const long long kept = static_cast<long long>(part.w) * part.h, all = static_cast<long long>(s.w) * s.h;
  return kept * 4 <= all * 3;
}

bool AllOpaque(const SDL_Surface& s) {
  const std::uint32_t mask = s.format->Amask;
  if (s.format->BytesPerPixel != 4) return false;
  if (mask == 0) return true;
  for (int y = 0; y < s.h; ++y) {
    const auto* p = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(s.pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * s.pitch);
    for (int x = 0; x < s.w; ++x) {
      if ((p[x] & mask) != mask) return false;
    }
  }
  return true;
}

SDL_Surface* CopyPart(const SDL_Surface& s, const SDL_Rect& part) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, s.format->format);
  if (!out) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(part.w) * 4;
  for (int y = 0; y < part.h; ++y) {
    std::memcpy(static_cast<unsigned char*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch,
                static_cast<const unsigned char*>(s.pixels) +
                    static_cast<std::ptrdiff_t>(y + part.y) * s.pitch +
                    static_cast<std::ptrdiff_t>(part.x) * 4,
                bytes);
  }
  return out;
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

// One thread making rasters ahead of need. Made rasters wait to be taken one large one or a
// handful of small ones at a time: a large one can be a screenful of pixels.
struct TextureCache::Background {
  static constexpr std::size_t kWaitingAtMost = 16;
  static constexpr std::size_t kWaitingBytes = 1u << 20;
  mutable std::mutex mutex;
  std::condition_variable_any wake;
  std::condition_variable_any done;
  std::deque<Job> queued;
  std::deque<Job> made;
  std::size_t madeBytes = 0;
  bool busy = false;
  std::uint32_t generation = 1;
  std::jthread worker;

  ~Background() {
    worker.request_stop();
    if (worker.joinable()) worker.join();
    for (Job& j : made) SDL_FreeSurface(j.surface);
  }
  bool Holds(std::uint64_t key) const {
    auto same = [key](const Job& j) { return j.key == key; };
    return std::any_of(queued.begin(), queued.end(), same) || std::any_of(made.begin(), made.end(), same);
  }
  bool Room() const { return made.empty() || (made.size() < kWaitingAtMost && madeBytes < kWaitingBytes); }
  static std::size_t BytesOf(const Job& j) {
    return j.surface ? static_cast<std::size_t>(j.surface->w) * static_cast<std::size_t>(j.surface->h) * 4
                     : 0;
  }
};

TextureCache::~TextureCache() {
  background_.reset();
  Clear();
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void TextureCache::Clear() {
  if (background_) {
    const std::lock_guard<std::mutex> lock(background_->mutex);
    ++background_->generation;
    background_->queued.clear();
    for (Job& j : background_->made) SDL_FreeSurface(j.surface);
    background_->made.clear();
    background_->madeBytes = 0;
  }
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

TextureCache::Entry* TextureCache::Find(std::uint64_t key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, it->second);
  it->second->usedFrame = frame_;
  it->second->prepared = false;
  it->second->covered = false;
  return &*it->second;
}

TextureCache::Entry* TextureCache::FindCovered(std::uint64_t key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  Entry& e = *it->second;
  lru_.splice(lru_.begin(), lru_, it->second);
  if (e.usedFrame != frame_ || e.prepared) {  // drawn in this frame already: it stays drawn
    e.prepared = true;
    e.covered = true;
  }
  e.usedFrame = frame_;
  return &e;
}

void TextureCache::SetDeferring(bool on) {
  deferring_ = on;
  if (on) {
    coveredFrame_ = frame_;
  } else if (coveredFrame_ + 1 == frame_) {
    uncoveredFrame_ = frame_;
  }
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
  return Lookup(sprite, pixelSize, false, nullptr);
}

SDL_Texture* TextureCache::Get(SpriteId sprite, Vec2 pixelSize, const Trim*& trim) {
  trim = nullptr;
  return Lookup(sprite, pixelSize, true, &trim);
}

SDL_Texture* TextureCache::Lookup(SpriteId sprite, Vec2 pixelSize, bool trimmable, const Trim** trim) {
  if (!sprite.valid() || SpriteAssets::Missing(sprite)) return placeholder();
  const PixelSize size = ExactSize(pixelSize);
  const std::uint64_t exact = ExactKey(sprite, size, trimmable);
  auto hand = [trim](Entry* e) {
    if (trim && e->trimmed) *trim = &e->trim;
    return e->texture;
  };
  if (deferring_) {
    // Hidden: nothing to draw, and a miss is made in the background for when it shows.
    if (!FindCovered(exact)) Prepare(sprite, pixelSize, trimmable);
    return nullptr;
  }
  if (Entry* hit = Find(exact)) return hand(hit);

  Job job{exact, sprite, SpriteAssets::Source(sprite), 0, size};
  if (!rastersOf_.contains(sprite.value) || Settled(exact)) {
    job = ExactJob(sprite, size, trimmable);
  } else {
    job.width = RasterWidth(sprite, pixelSize);
    job.key = BucketKey(sprite, job.width);
    job.fit = {};
    if (Entry* hit = Find(job.key)) return hit->texture;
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
  Entry* made = Make(job);
  return made ? hand(made) : placeholder();
}

TextureCache::Job TextureCache::ExactJob(SpriteId sprite, PixelSize size, bool trimmable) const {
  Job job{ExactKey(sprite, size, trimmable), sprite, SpriteAssets::Source(sprite), 0, size};
  // Rasterised at the file's aspect, covering both sides, then fitted once to the drawn size.
  const Vec2 natural = SpriteAssets::NaturalSize(sprite);
  const float covering =
      std::max(static_cast<float>(size.w), static_cast<float>(size.h) * natural.x / natural.y);
  job.width = std::clamp(static_cast<int>(std::ceil(covering)), 1, maxWidth_);
  job.trimmable = Trimmable(size, trimmable);
  return job;
}

void TextureCache::Prepare(SpriteId sprite, Vec2 pixelSize, bool trimmable) {
  if (!sprite.valid() || SpriteAssets::Missing(sprite)) return;
  Queue(ExactJob(sprite, ExactSize(pixelSize), trimmable));
}

void TextureCache::PrepareBucket(SpriteId sprite, Vec2 pixelSize) {
  if (!sprite.valid() || SpriteAssets::Missing(sprite)) return;
  Job job{0, sprite, SpriteAssets::Source(sprite), RasterWidth(sprite, pixelSize), {}};
  job.key = BucketKey(sprite, job.width);
  Queue(job);
}

void TextureCache::Queue(Job job) {
  // Already cached, it counts as recent and waits unseen again: the scene it is for is coming.
  if (auto it = index_.find(job.key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    it->second->prepared = true;
    it->second->usedFrame = frame_;
    if (!deferring_) it->second->covered = false;  // wanted ahead, whatever the cover
    return;
  }
  if (!SvgRootTag(job.source)) return;
  job.covered = deferring_;
  job.askedFrame = frame_;
  if (!background_) {
    background_ = std::make_unique<Background>();
    Background* b = background_.get();
    const std::uint32_t format = format_;
    const RasterStore* store = store_.get();
    b->worker = std::jthread([b, format, store](std::stop_token stop) {
      std::unique_lock<std::mutex> lock(b->mutex);
      for (;;) {
        b->wake.wait(lock, stop, [b] { return !b->queued.empty() && b->Room(); });
        if (stop.stop_requested()) return;
        Job next = b->queued.front();
        b->queued.pop_front();
        b->busy = true;
        lock.unlock();
        Rasterise(next, format, store);
        lock.lock();
        b->busy = false;
        if (next.generation == b->generation) {
          b->madeBytes += Background::BytesOf(next);
          b->made.push_back(next);
        } else {
          SDL_FreeSurface(next.surface);
        }
        b->done.notify_all();
      }
    });
  }
  const std::lock_guard<std::mutex> lock(background_->mutex);
  if (background_->Holds(job.key)) {
    if (!deferring_) {  // wanted ahead, whatever the cover
      for (auto* jobs : {&background_->queued, &background_->made}) {
        for (Job& j : *jobs) j.covered = j.covered && j.key != job.key;
      }
    }
    return;
  }
  job.generation = background_->generation;
  job.ahead = true;
  background_->queued.push_back(job);
  background_->wake.notify_one();
}

void TextureCache::WaitForMade() {
  if (!background_) return;
  Background& b = *background_;
  std::unique_lock<std::mutex> lock(b.mutex);
  b.done.wait(lock, [&b] { return (b.queued.empty() && !b.busy) || !b.Room(); });
}

void TextureCache::WaitForPrepared() {
  if (!background_) return;
  for (;;) {
    WaitForMade();
    {
      const std::lock_guard<std::mutex> lock(background_->mutex);
      if (background_->made.empty()) return;  // nothing queued, nothing in the making
    }
    // Taken at once: what waits to be taken holds the worker back.
    while (AdoptPrepared(SIZE_MAX) > 0) {
    }
  }
}

std::size_t TextureCache::preparing() const {
  if (!background_) return 0;
  const std::lock_guard<std::mutex> lock(background_->mutex);
  return background_->queued.size() + background_->made.size() + (background_->busy ? 1 : 0);
}

std::size_t TextureCache::AdoptPrepared(std::size_t room) {
  if (!background_) return 0;
  Job job;
  {
    const std::lock_guard<std::mutex> lock(background_->mutex);
    if (background_->made.empty()) return 0;
    const std::size_t bytes = Background::BytesOf(background_->made.front());
    if (bytes > room) return 0;
    job = background_->made.front();
    background_->made.pop_front();
    background_->madeBytes -= bytes;
    background_->wake.notify_one();
  }
  const std::size_t bytes = std::max<std::size_t>(1, Background::BytesOf(job));
  // Drawn meanwhile, the batch made it already; asked for under a cover that has gone since, it is
  // of a scene no longer shown (a frame that shows it makes it, from the store).
  if (index_.contains(job.key) ||
      (job.covered && uncoveredFrame_ > job.askedFrame && bytes >= kIdleFromBytes)) {
    SDL_FreeSurface(job.surface);
    return bytes;
  }
  if (Entry* e = Finish(job)) WarmUp(e->texture);
  return bytes;
}

void TextureCache::WarmUp(SDL_Texture* texture) {
  // A GL driver compiles what a kind of draw needs when it first meets it (a software one, per
  // texture shape and per turned or plain copy, takes milliseconds each). Drawn once now, a pixel
  // that the frame then clears, a texture made ahead costs the scene it is for nothing of that.
  const SDL_Rect dot{0, 0, 1, 1};
  SDL_RenderCopy(renderer_, texture, nullptr, &dot);
  SDL_RenderCopyEx(renderer_, texture, nullptr, &dot, 0, nullptr, SDL_FLIP_HORIZONTAL);
}

TextureCache::Entry* TextureCache::Make(Job& job) {
  Rasterise(job, format_, store_.get());
  return Finish(job);
}

void TextureCache::SetStore(std::unique_ptr<RasterStore> store) {
  background_.reset();  // its thread reads the store
  store_ = std::move(store);
}

std::size_t TextureCache::EndBatch() {
  batching_ = false;
  if (jobs_.empty()) return 0;
  // A frame that needs large new rasters has changed scene (a level opening, the other world):
  // large textures it does not draw go first, so the old scene's and the new one's are never
  // all held at once. Only with idle dropping on; the store makes them again quickly.
  const bool large = std::any_of(jobs_.begin(), jobs_.end(), [](const Job& j) {
    return static_cast<std::size_t>(j.fit.w) * static_cast<std::size_t>(j.fit.h) * 4 >= kIdleFromBytes;
  });
  if (large && idleFrames_ > 0) {
    bool dropped = false;
    for (auto it = lru_.begin(); it != lru_.end();) {
      if (it->usedFrame != frame_ && it->bytes >= kIdleFromBytes) {
        Evict(it++);
        dropped = true;
      } else {
        ++it;
      }
    }
    if (dropped) ReleaseDropped();
  }
  // A few workers take the jobs in turn while this thread makes each finished raster a texture
  // (the renderer is this thread's alone). A full-screen raster holds megabytes until then, so a
  // worker starts the next job only while the rasters in flight stay under a few screens' worth.
  constexpr std::size_t kWorkers = 4;
  const std::size_t workers =
      std::min({kWorkers, std::max<std::size_t>(1, std::thread::hardware_concurrency()), jobs_.size()});
  const std::size_t inFlightCap = std::max<std::size_t>(budget_ / 5, kIdleFromBytes);
  std::mutex mutex;
  std::condition_variable ready, room;
  std::vector<std::size_t> done;
  done.reserve(jobs_.size());
  std::size_t next = 0, inFlight = 0;
  const RasterStore* store = store_.get();
  auto bytesOf = [](const Job& j) {
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>(j.fit.w) * static_cast<std::size_t>(j.fit.h) * 4);
  };
  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex);
        room.wait(lock, [&] {
          return next >= jobs_.size() || inFlight == 0 || inFlight + bytesOf(jobs_[next]) <= inFlightCap;
        });
        if (next >= jobs_.size()) return;
        i = next++;
        inFlight += bytesOf(jobs_[i]);
      }
      Rasterise(jobs_[i], format_, store);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        done.push_back(i);
      }
      ready.notify_one();
    }
  };
  std::size_t made = 0;
  {
    std::vector<std::jthread> pool;
    for (std::size_t w = 0; w < workers; ++w) pool.emplace_back(work);
    std::vector<std::size_t> finishing;
    for (std::size_t finished = 0; finished < jobs_.size();) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return !done.empty(); });
        finishing.swap(done);
      }
      for (std::size_t i : finishing) {
        if (Finish(jobs_[i])) ++made;
        const std::lock_guard<std::mutex> lock(mutex);
        inFlight -= bytesOf(jobs_[i]);
      }
      room.notify_all();
      finished += finishing.size();
      finishing.clear();
    }
  }
  jobs_.clear();
  return made;
}

void TextureCache::Rasterise(Job& job, std::uint32_t format, const RasterStore* store) {
  const RasterKey key{job.source, job.width, job.fit.w, job.fit.h, format, job.trimmable};
  RasterOffset offset;
  if (store && (job.surface = FirstFrameRasters::LoadForProcess(*store, key, offset, !job.ahead))) {
    job.trimmed = job.trimmable && (offset.x != 0 || offset.y != 0 || job.surface->w != job.fit.w ||
                                    job.surface->h != job.fit.h);
    job.trim = {offset.x, offset.y, job.fit};
    job.loaded = true;
    job.opaque = AllOpaque(*job.surface);
    return;
  }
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
  SDL_Rect part;
  if (surface && job.trimmable && surface->w * surface->h >= kTrimFromPixels && surface->w == job.fit.w &&
      surface->h == job.fit.h && OpaquePart(*surface, part)) {
    if (SDL_Surface* kept = CopyPart(*surface, part)) {
      SDL_FreeSurface(surface);
      surface = kept;
      job.trimmed = true;
      job.trim = {part.x, part.y, job.fit};
      offset = {part.x, part.y};
    }
  }
  job.surface = surface;
  job.opaque = surface && AllOpaque(*surface);
  if (store && surface) store->Save(key, *surface, offset);
}

TextureCache::Entry* TextureCache::Finish(Job& job) {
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
  ++(job.ahead ? stats_.prepared : job.loaded ? stats_.loaded : stats_.rasterised);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (job.opaque) MarkOpaque(texture);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  lru_.push_front(Entry{job.key, texture, bytes, job.sprite.value, frame_, job.trim, job.trimmed, job.ahead,
                        job.covered});
  index_.emplace(job.key, lru_.begin());
  ++rastersOf_[job.sprite.value];
  stats_.entries = lru_.size();
  stats_.bytes += bytes;
  EvictOverBudget();
  return &lru_.front();
}

void TextureCache::BeginFrame() {
  ++frame_;
  drawKinds_.Step(renderer_);
  // Made rasters become textures a few at a time: each is a copy of its pixels, and a frame that
  // took in many would stall. The first waiting one is taken whatever its size.
  std::size_t taken = AdoptPrepared(SIZE_MAX);
  while (taken > 0 && taken < kAdoptBytesPerFrame) {
    const std::size_t more = AdoptPrepared(kAdoptBytesPerFrame - taken);
    if (more == 0) break;
    taken += more;
  }
  if (uncoveredFrame_ + 1 == frame_) DropCoveredUnseen();
  DropIdle();
}

void TextureCache::DropIdle() {
  // Looked over twice a second or so; least recently used last, so the walk stops at the first
  // texture drawn or asked for lately.
  constexpr std::uint32_t kEvery = 32;
  if (idleFrames_ == 0 || frame_ % kEvery != 0) return;
  for (auto it = lru_.end(); it != lru_.begin();) {
    --it;
    const std::uint32_t idle = frame_ - it->usedFrame;
    if (idle <= idleFrames_) break;
    if (it->bytes >= kIdleFromBytes && (!it->prepared || idle > idleFrames_ * kPreparedIdleTimes))
      Evict(it++);
  }
}

void TextureCache::DropCoveredUnseen() {
  if (idleFrames_ == 0) return;
  if (background_) {
    // Large rasters still to make for the hidden scene are not made; made, not taken in (AdoptPrepared).
    const std::lock_guard<std::mutex> lock(background_->mutex);
    std::erase_if(background_->queued, [](const Job& j) {
      return j.covered &&
             static_cast<std::size_t>(j.fit.w) * static_cast<std::size_t>(j.fit.h) * 4 >= kIdleFromBytes;
    });
  }
  bool dropped = false;
  for (auto it = lru_.begin(); it != lru_.end();) {
    if (it->covered && it->bytes >= kIdleFromBytes) {  // drawn since, it would be no longer covered
      Evict(it++);
      dropped = true;
    } else {
      ++it;
    }
  }
  if (dropped) ReleaseDropped();
}

void TextureCache::ReleaseDropped() {
  // A GL driver frees a deleted texture only once the drawing that used it is done: sending that
  // drawing on now lets the old scene's memory go before the new one's is made.
  SDL_RenderFlush(renderer_);
  if (SDL_GL_GetCurrentContext()) {
    using GlFinish = void (*)();
    if (auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFlush"))) finish();
  }
}

void TextureCache::Evict(std::list<Entry>::iterator victim) {
  SDL_DestroyTexture(victim->texture);
  stats_.bytes -= victim->bytes;
  index_.erase(victim->key);
  if (auto it = rastersOf_.find(victim->sprite); it != rastersOf_.end() && --it->second <= 0)
    rastersOf_.erase(it);
  lru_.erase(victim);
  ++stats_.evicted;
  stats_.entries = lru_.size();
}

void TextureCache::EvictOverBudget() {
  // The entry just used stays even when it alone is over the budget, and so does all this frame drew.
  while (stats_.bytes > budget_ && lru_.size() > 1) {
    if (lru_.back().usedFrame == frame_) break;  // most recently used first: the rest were used now too
    Evict(std::prev(lru_.end()));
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
