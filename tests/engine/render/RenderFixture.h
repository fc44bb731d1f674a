#pragma once
// Offscreen drawing tests: an empty runtime, a fresh folder for the test's own SVG files (absolute
// paths, so no two tests share a cached sprite), pictures read back from PNG.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Viewport.h"
#include "engine/ui/UISystem.h"

namespace rendertest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

inline std::string Hex(engine::Color c) {
  char s[8];
  auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  std::snprintf(s, sizeof s, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return s;
}

// A picture read back from a PNG file, in 8-bit RGBA.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& png) {
    if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgba At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult PixelIs(const Picture& p, int x, int y, Rgba want, int tolerance = 6) {
  const Rgba got = p.At(x, y);
  if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b << ", wanted "
         << want.r << "," << want.g << "," << want.b;
}

inline int ErrorCount(const engine::Log::Capture& log) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.level == engine::LogLevel::Error;
  return n;
}

inline bool MentionsError(const engine::Log::Capture& log, const std::string& text) {
  for (const auto& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Clean();
    char pattern[] = "/tmp/splitshot-render-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
    ASSERT_FALSE(dir_.empty());
    // A window keeps its rasters in the user's cache folder: each test has its own, empty.
    if (const char* was = std::getenv("XDG_CACHE_HOME")) cacheWas_ = was;
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (cacheWas_) {
      setenv("XDG_CACHE_HOME", cacheWas_->c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
    Clean();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static void Clean() {
    engine::ResetEngine();
    engine::Viewport::Current() = engine::Viewport{};
  }
  static void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::Runtime::Frame(dt);
  }

  // Writes an SVG of `w` x `h` SVG pixels filled with one colour; returns its absolute path.
  std::string WriteSvg(const std::string& name, int w, int h, engine::Color fill) const {
    return WriteFile(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                               "\" height=\"" + std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" +
                               std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
                               Hex(fill) + "\"/></svg>");
  }
  // Left half `left`, right half `right`: shows mirroring and rotation.
  std::string WriteTwoTone(const std::string& name, engine::Color left, engine::Color right) const {
    return WriteFile(name,
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                     "<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"" +
                         Hex(left) + "\"/><rect x=\"100\" y=\"0\" width=\"100\" height=\"100\" fill=\"" +
                         Hex(right) + "\"/></svg>");
  }
  std::string WriteFile(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  std::filesystem::path PathIn(const std::string& name) const { return dir_ / name; }

  std::filesystem::path dir_;
  std::optional<std::string> cacheWas_;
};

// A software renderer drawing into a small surface, for the caches that need an SDL_Renderer.
class SoftwareRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    RenderTest::TearDown();
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace rendertest
