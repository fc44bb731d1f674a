/*
 * Writes rasters to disk and reads them back, one file per key. The key is hashed into the file
 * name and also stored in the header, so Load can tell a name collision or an outdated file from a
 * match. Load hands out pixels only after the key, header sum, bounds, length and pixel sum agree;
 * Save writes a temporary file, renames it over the target and then prunes the folder. The store
 * holds only its folder and limit, so concurrent calls meet in the file system alone. Failures are
 * silent: Load returns null and Save keeps nothing.
 */
#include "engine/render/RasterStore.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DataPaths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::array<char, 8> kMagic{'S', 'S', 'R', 'A', 'S', 'T', 'E', 'R'};
// Bounds what a header can make Load allocate: 16384 x 16384 pixels of 4 bytes are 1 GiB.
constexpr int kLargestSide = 16384;

// Order matters here. FileOf hashes the bytes before w into the file name, so changing those
// fields renames every file, and headerSum must stay last because it covers the bytes before it.
struct FileHeader {
  std::array<char, 8> magic{};
  std::uint32_t version = 0;
  std::uint32_t format = 0;  // as asked for
  std::int32_t width = 0, fitW = 0, fitH = 0;
  std::int32_t w = 0, h = 0;  // of the stored pixels
  std::uint32_t surfaceFormat = 0;
  std::uint32_t libraries = 0;  // the SDL and SDL_image versions that made the pixels
  std::uint32_t trimmed = 0;
  std::int32_t offsetX = 0, offsetY = 0;
  std::uint64_t sourceHash = 0;
  std::uint64_t sourceSize = 0;
  std::uint64_t pixelSum = 0;
  std::uint64_t headerSum = 0;  // of every field above
};
static_assert(sizeof(FileHeader) == 88 && offsetof(FileHeader, sourceHash) == 56,
              "the header is written as it lies in memory, with no padding");

std::uint64_t HeaderSum(const FileHeader& h) {
  return RasterStore::Checksum(&h, offsetof(FileHeader, headerSum), 0x5eed);
}

// Another rasteriser may draw the same art differently: its rasters are not this one's.
std::uint32_t LibraryVersions() {
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  const SDL_version* image = IMG_Linked_Version();
  auto pack = [](const SDL_version& v) {
    // Major 1, minor 2, patch 3 packs to 0x1023.
    return static_cast<std::uint32_t>((v.major << 12) | (v.minor << 4) | (v.patch & 15));
  };
  return (pack(sdl) << 16) ^ pack(*image);
}

// Fills in only what the key determines; the size, offsets, surface format and sums of the result
// stay zero until Save sets them. Each call hashes the whole source text.
FileHeader HeaderFor(const RasterKey& key) {
  FileHeader h;
  h.magic = kMagic;
  h.version = RasterStore::kFormatVersion;
  h.format = key.format;
  h.width = key.width;
  h.fitW = key.fitW;
  h.fitH = key.fitH;
  h.libraries = LibraryVersions();
  h.trimmed = key.trimmed ? 1 : 0;
  h.sourceHash = RasterStore::Checksum(key.source.data(), key.source.size());
  h.sourceSize = key.source.size();
  return h;
}

// Leaves out the fields that describe the stored result, since a header made from a key alone
// cannot know them.
bool SameKey(const FileHeader& a, const FileHeader& b) {
  return a.magic == b.magic && a.version == b.version && a.libraries == b.libraries && a.format == b.format &&
         a.width == b.width && a.fitW == b.fitW && a.fitH == b.fitH && a.trimmed == b.trimmed &&
         a.sourceHash == b.sourceHash && a.sourceSize == b.sourceSize;
}

std::uint64_t PixelSum(const SDL_Surface& s) {
  const std::size_t row = static_cast<std::size_t>(s.w) * 4;
  const auto* pixels = static_cast<const unsigned char*>(s.pixels);
  if (static_cast<std::size_t>(s.pitch) == row)
    return RasterStore::Checksum(pixels, row * static_cast<std::size_t>(s.h));
  // Padded rows are summed one at a time, each seeded with the sum so far. The padding bytes stay
  // out of the sum, while the order of the rows still counts.
  std::uint64_t sum = 0;
  for (int y = 0; y < s.h; ++y) {
    sum = RasterStore::Checksum(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.pitch), row,
                                sum);
  }
  return sum;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// `r` must be from 1 to 63, because a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t v, int r) {
  return (v << r) | (v >> (64 - r));
}

}  // namespace

RasterStore::RasterStore(fs::path dir, std::uintmax_t limitBytes)
    : dir_(std::move(dir)), limit_(limitBytes) {}

fs::path RasterStore::DefaultDir(const char* xdgCacheHome, const char* home) {
  if (xdgCacheHome && *xdgCacheHome && fs::path(xdgCacheHome).is_absolute())
    return fs::path(xdgCacheHome) / "splitshot" / "rasters";
  if (home && *home) return fs::path(home) / ".cache" / "splitshot" / "rasters";
  return {};
}

fs::path RasterStore::DefaultDir() {
  return DefaultDir(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

// Names and sums on disk come from this function, so any change to it makes the files already
// stored unusable.
std::uint64_t RasterStore::Checksum(const void* data, std::size_t size, std::uint64_t seed) {
  // Two independent lanes of 64-bit words: several gigabytes a second, and any changed, lost or
  // moved word changes the result.
  constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full;
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t a = seed ^ k1, b = Rotl(seed, 32) ^ k2 ^ size;
  std::size_t i = 0;
  // Whole 16-byte steps feed both lanes and the rest goes bytewise into the first: 20 bytes make
  // one step and four single bytes.
  for (; i + 16 <= size; i += 16) {
    std::uint64_t w0, w1;
    std::memcpy(&w0, p + i, 8);
    std::memcpy(&w1, p + i + 8, 8);
    a = Rotl((a ^ w0) * k2, 31);
    b = Rotl((b ^ w1) * k1, 29);
  }
  for (; i < size; ++i) a = Rotl((a ^ p[i]) * k2, 31);
  std::uint64_t h = a ^ Rotl(b, 17) ^ size;
  // These last shifts and multiplications spread a difference in any bit over the whole result.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

fs::path RasterStore::FileOf(const RasterKey& key) const {
  const FileHeader h = HeaderFor(key);
  // The library versions are not part of the name. After a library change the old file is still
  // found, fails SameKey in Load, and is overwritten by the next Save instead of lingering beside
  // a new one.
  std::uint64_t name = Checksum(&h, offsetof(FileHeader, w), h.sourceHash);
  // `trimmed` lies behind the hashed bytes, so it is mixed in here; the trimmed and the whole
  // raster of the same art get separate files.
  name ^= h.trimmed * 0x9E3779B97F4A7C15ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(name));
  return dir_ / (std::string(hex) + ".raster");
}

SDL_Surface* RasterStore::Load(const RasterKey& key, RasterOffset& offset) const {
  // An empty folder, which DefaultDir gives when it finds no usable variable, turns the store off.
  if (dir_.empty()) return nullptr;
  File file(std::fopen(FileOf(key).c_str(), "rb"));
  if (!file) return nullptr;
  FileHeader h;
  if (std::fread(&h, sizeof h, 1, file.get()) != 1) return nullptr;
  // This comes before any other header field is used, so a damaged size or format is never acted
  // on.
  if (!SameKey(h, HeaderFor(key)) || h.headerSum != HeaderSum(h)) return nullptr;
  if (h.w <= 0 || h.h <= 0 || h.w > kLargestSide || h.h > kLargestSide) return nullptr;
  if (h.offsetX < 0 || h.offsetY < 0 || h.offsetX > kLargestSide || h.offsetY > kLargestSide) return nullptr;
  // Rows are read as width * 4 bytes, which holds only for packed formats of that pixel size.
  if (SDL_BYTESPERPIXEL(h.surfaceFormat) != 4 || SDL_ISPIXELFORMAT_FOURCC(h.surfaceFormat)) return nullptr;

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, h.w, h.h, 32, h.surfaceFormat);
  if (!s) return nullptr;
  const std::size_t row = static_cast<std::size_t>(h.w) * 4;
  bool whole = true;
  auto* pixels = static_cast<unsigned char*>(s->pixels);
  if (static_cast<std::size_t>(s->pitch) == row) {
    // fread counts whole rows, so a file cut off within a row falls short of h.h.
    whole =
        std::fread(pixels, row, static_cast<std::size_t>(h.h), file.get()) == static_cast<std::size_t>(h.h);
  } else {
    for (int y = 0; y < h.h && whole; ++y) {
      whole = std::fread(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch), row, 1,
                         file.get()) == 1;
    }
  }
  // Exactly the pixels the header promises, nothing after them, and the sum they were saved with.
  if (!whole || std::fgetc(file.get()) != EOF || PixelSum(*s) != h.pixelSum) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  // `offset` is written only on success; the caller now owns the surface and frees it.
  offset = {h.offsetX, h.offsetY};
  return s;
}

void RasterStore::Save(const RasterKey& key, const SDL_Surface& surface, RasterOffset offset) const {
  if (dir_.empty() || !surface.format || surface.format->BytesPerPixel != 4) return;
  if (!DataPaths::CreatePrivateFolder(dir_)) return;
  FileHeader h = HeaderFor(key);
  h.w = surface.w;
  h.h = surface.h;
  h.surfaceFormat = surface.format->format;
  h.offsetX = offset.x;
  h.offsetY = offset.y;
  h.pixelSum = PixelSum(surface);
  // Has to come last, since it also covers pixelSum and the other fields set above.
  h.headerSum = HeaderSum(h);

  const fs::path target = FileOf(key);
  // Unique to this process and thread: two writers never share a half-written file.
  const fs::path temp = target.string() + ".tmp" + std::to_string(getpid()) + "-" +
                        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  bool ok = false;
  {
    File file(std::fopen(temp.c_str(), "wb"));
    if (file) {
      ok = std::fwrite(&h, sizeof h, 1, file.get()) == 1;
      const std::size_t row = static_cast<std::size_t>(surface.w) * 4;
      const auto* pixels = static_cast<const unsigned char*>(surface.pixels);
      for (int y = 0; y < surface.h && ok; ++y) {
        // Writing by rows drops any padding in the surface's pitch; Load expects exactly width * 4
        // bytes a row.
        ok = std::fwrite(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.pitch), row,
                         1, file.get()) == 1;
      }
      // Buffered bytes can still fail to reach the disk, for example when it is full, so the flush
      // counts towards success. The file is then closed at the end of this block, before the
      // rename.
      ok = std::fflush(file.get()) == 0 && ok;
    }
  }
  std::error_code ec;
  if (ok) fs::rename(temp, target, ec);
  // Reached after a failed write or a failed rename; either way the previous target, if there was
  // one, stays as it was.
  if (!ok || ec) {
    fs::remove(temp, ec);
    return;
  }
  Prune();
}

void RasterStore::Prune() const {
  struct Found {
    fs::path path;
    fs::file_time_type written;
    std::uintmax_t bytes;
  };
  std::vector<Found> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) {
    std::error_code one;
    const fs::file_time_type written = e.last_write_time(one);
    if (one || !e.is_regular_file(one)) continue;
    const std::string name = e.path().filename().string();
    // Temporary files do not count towards the total, and a recent one is left alone because
    // another writer may still be filling it.
    if (name.find(".tmp") != std::string::npos) {
      // Left behind by a run that ended while writing.
      if (now - written > std::chrono::hours(1)) fs::remove(e.path(), one);
      continue;
    }
    if (e.path().extension() != ".raster") continue;
    const std::uintmax_t bytes = e.file_size(one);
    if (one) continue;
    files.push_back({e.path(), written, bytes});
    total += bytes;
  }
  if (total <= limit_) return;
  // Age is the time of writing, and Load does not renew it, so a raster read often can still go
  // first.
  std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) { return a.written < b.written; });
  for (const Found& f : files) {
    if (total <= limit_) break;
    std::error_code one;
    // Only what this call removed is subtracted. With a limit of 250 and three files of 100, the
    // oldest goes and the loop stops at 200; if it could not be removed, the next oldest is tried.
    if (fs::remove(f.path, one)) total -= f.bytes;
  }
}

}  // namespace engine
