// A remembered window size larger than every display (a window once stretched across several
// screens, or a hand-edited file) opens fitted to the largest display, not as a huge slow surface.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/RendererOptions.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

TEST(WindowSizeTest, ARememberedSizeBeyondEveryDisplayIsFittedToTheLargest) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  int widest = 0, tallest = 0;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    widest = std::max(widest, bounds.w);
    tallest = std::max(tallest, bounds.h);
  }
  ASSERT_GT(widest, 0);
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{16384, 16384}, Case{16384, 400}, Case{640, 360}}) {
    RendererOptions options;
    options.width = c.width;
    options.height = c.height;
    std::unique_ptr<Window> window = Window::Open(options);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl(), &w, &h);
    EXPECT_EQ(w, std::min(c.width, widest)) << c.width << "x" << c.height;
    EXPECT_EQ(h, std::min(c.height, tallest)) << c.width << "x" << c.height;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
