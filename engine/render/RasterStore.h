#pragma once
// Rasters kept between runs in the user's cache folder, so that a start or a level opening after
// the first loads its art instead of rasterising it again (a full-window layer costs the SVG
// rasteriser tens of milliseconds, loading it a few). A file is keyed by the SVG's text, the
// requested sizes and the pixel format, and carries a checksum of its header and pixels: a file
// that is damaged, truncated, of another format version or of other art is ignored and replaced.
// Files are written under a temporary name and renamed, so a reader never sees half of one.
// Safe to use from several threads at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace engine {

struct RasterKey {
  std::string_view source;  // the SVG text
  int width = 0;            // the width it is rasterised at
  int fitW = 0, fitH = 0;   // the size it is then fitted to; 0 when not fitted
  std::uint32_t format = 0;
  bool trimmed = false;  // stored without its wholly transparent margins
};

// Where the stored pixels lie in the whole raster (non-zero once trimmed).
struct RasterOffset {
  int x = 0, y = 0;
};

class RasterStore {
 public:
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::uintmax_t kDefaultLimitBytes = 256u << 20;

  // `dir` is created (owner-only) on the first save. Past `limitBytes` the oldest files go.
  explicit RasterStore(std::filesystem::path dir, std::uintmax_t limitBytes = kDefaultLimitBytes);

  // $XDG_CACHE_HOME/splitshot/rasters, else $HOME/.cache/splitshot/rasters; empty when neither is
  // set (a relative XDG_CACHE_HOME is ignored, as XDG asks). Null or empty values count as unset.
  static std::filesystem::path DefaultDir(const char* xdgCacheHome, const char* home);
  static std::filesystem::path DefaultDir();

  // A new surface of the stored raster, or null when there is none that can be trusted.
  SDL_Surface* Load(const RasterKey& key, RasterOffset& offset) const;
  // Keeps `surface` (32 bits a pixel) for `key`; failures only mean the next run rasterises.
  void Save(const RasterKey& key, const SDL_Surface& surface, RasterOffset offset = {}) const;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path FileOf(const RasterKey& key) const;

  // A 64-bit checksum of `size` bytes, fast enough for megabytes per frame.
  static std::uint64_t Checksum(const void* data, std::size_t size, std::uint64_t seed = 0);

 private:
  void Prune() const;

  std::filesystem::path dir_;
  std::uintmax_t limit_;
};

}  // namespace engine
