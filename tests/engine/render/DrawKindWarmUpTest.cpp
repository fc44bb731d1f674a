/*
 * Checks on software renderers that an armed warm-up draws each of its kinds once and leaves
 * finished frames as they would be without it. One test steps the warm-up by hand and counts the
 * steps; the other draws the same scene through two drawers, one of them warming up, and compares
 * their surfaces frame by frame. SDL may batch render commands, so each renderer is flushed before
 * its pixels are read.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/render/DrawKindWarmUp.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/TextureCache.h"

namespace rendertest {
namespace {

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  // The renderer draws into the surface, so it is destroyed first.
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Uint32 At(int x, int y) const {
    // Pitch is in bytes and a row may be padded, so pitch / 4 is the step between rows in 32-bit
    // pixels.
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
  }
  bool SameAs(const Target& o) const {
    for (int y = 0; y < surface->h; ++y) {
      // Compares only the 4 * w bytes of pixels in each row; padding after them may differ.
      if (std::memcmp(static_cast<const char*>(surface->pixels) + y * surface->pitch,
                      static_cast<const char*>(o.surface->pixels) + y * o.surface->pitch,
                      static_cast<std::size_t>(surface->w) * 4) != 0) {
        return false;
      }
    }
    return true;
  }
};

TEST(DrawKindWarmUp, DrawsEachKindOnceOnlyWhenArmed) {
  Target t;
  ASSERT_NE(t.renderer, nullptr);
  engine::DrawKindWarmUp warmUp;
  EXPECT_FALSE(warmUp.Step(t.renderer));  // not armed: draws nothing

  SDL_SetRenderDrawColor(t.renderer, 0, 0, 0, 255);
  SDL_RenderClear(t.renderer);
  SDL_RenderFlush(t.renderer);
  const Uint32 cleared = t.At(0, 0);
  warmUp.Arm();
  int steps = 0;
  while (warmUp.Step(t.renderer)) {
    SDL_RenderFlush(t.renderer);
    if (steps == 0) {
      EXPECT_NE(t.At(0, 0), cleared);  // it did draw, in the corner the clear covers
    }
    ++steps;
  }
  EXPECT_EQ(steps, engine::DrawKindWarmUp::Kinds());
  warmUp.Arm();
  EXPECT_FALSE(warmUp.Step(t.renderer));  // once per cache
}

class WarmedFrames : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::UISystem::Install();
  }
  void TearDown() override {
    engine::UISystem::Uninstall();
    RenderTest::TearDown();
  }
};

TEST_F(WarmedFrames, LeaveEveryFrameAsItWouldBe) {
  Target plain, warmed;
  ASSERT_NE(plain.renderer, nullptr);
  ASSERT_NE(warmed.renderer, nullptr);
  engine::FrameDrawer plainDrawer(plain.renderer), warmedDrawer(warmed.renderer);
  warmedDrawer.textures().WarmUpDrawKinds();
  const engine::Viewport view = engine::Viewport::Letterbox(64, 48);
  // The bound is inclusive: one frame more than there are kinds is compared.
  for (int frame = 0; frame <= engine::DrawKindWarmUp::Kinds(); ++frame) {
    plainDrawer.Draw(view);
    warmedDrawer.Draw(view);
    SDL_RenderFlush(plain.renderer);
    SDL_RenderFlush(warmed.renderer);
    ASSERT_TRUE(warmed.SameAs(plain)) << "frame " << frame;
  }
}

}  // namespace
}  // namespace rendertest
