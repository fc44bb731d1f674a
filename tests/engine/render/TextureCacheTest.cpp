#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/render/SizeBucket.h"
#include "engine/render/TextureCache.h"
#include "RenderFixture.h"

namespace rendertest {
namespace {

struct BucketCase {
  int px, bucket;
};
class RenderSizeBucket : public ::testing::TestWithParam<BucketCase> {};

TEST_P(RenderSizeBucket, RoundsUpByAnEighthOfThePowerOfTwo) {
  EXPECT_EQ(engine::SizeBucket(GetParam().px), GetParam().bucket) << GetParam().px;
}

INSTANTIATE_TEST_SUITE_P(Render, RenderSizeBucket,
                         ::testing::Values(BucketCase{-5, 8}, BucketCase{0, 8}, BucketCase{1, 8}, BucketCase{8, 8},
                                           BucketCase{9, 16}, BucketCase{100, 112}, BucketCase{128, 128},
                                           BucketCase{129, 160}, BucketCase{1000, 1024}, BucketCase{1920, 2048}));

// A texture cache on a software renderer drawing into a small surface.
class RenderTextureCache : public SoftwareRenderTest {};

TEST_F(RenderTextureCache, SameBucketSameTextureOtherSizeNewRaster) {
  engine::TextureCache cache(renderer_);
  const auto ball = engine::SpriteAssets::Intern(WriteSvg("ball.svg", 100, 100, {1, 0, 0, 1}));
  SDL_Texture* first = cache.Get(ball, {100, 100});
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, cache.placeholder());
  EXPECT_EQ(cache.Get(ball, {100, 100}), first);
  EXPECT_EQ(cache.Get(ball, {104, 98}), first);  // a window resized a little: same bucket (112)
  EXPECT_EQ(cache.stats().rasterised, 1u);

  SDL_Texture* bigger = cache.Get(ball, {300, 300});
  EXPECT_NE(bigger, first);
  EXPECT_EQ(cache.stats().rasterised, 2u);
  int w = 0, h = 0;
  SDL_QueryTexture(bigger, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, engine::SizeBucket(300));
  EXPECT_EQ(h, w);
  EXPECT_EQ(cache.Get(ball, {100, 100}), first);  // both stay cached
  EXPECT_EQ(cache.stats().rasterised, 2u);
}

TEST_F(RenderTextureCache, RasterCoversBothSidesAtTheFilesAspect) {
  engine::TextureCache cache(renderer_);
  const auto wide = engine::SpriteAssets::Intern(WriteSvg("wide.svg", 200, 100, {0, 0, 1, 1}));
  EXPECT_EQ(cache.RasterWidth(wide, {100, 50}), engine::SizeBucket(100));
  // Drawn taller than its aspect: the width grows until the height is covered.
  EXPECT_EQ(cache.RasterWidth(wide, {100, 100}), engine::SizeBucket(200));
  int w = 0, h = 0;
  SDL_QueryTexture(cache.Get(wide, {100, 100}), nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, engine::SizeBucket(200));
  EXPECT_EQ(h, w / 2);
}

TEST_F(RenderTextureCache, DropsTheLeastRecentlyUsedPastTheBudget) {
  const auto sprite = engine::SpriteAssets::Intern(WriteSvg("square.svg", 100, 100, {0, 1, 0, 1}));
  const std::size_t oneTexture = 64 * 64 * 4;
  engine::TextureCache cache(renderer_, 3 * oneTexture);
  cache.Get(sprite, {64, 64});  // a
  cache.Get(sprite, {48, 48});  // b
  cache.Get(sprite, {40, 40});  // c: small ones, the budget holds all
  ASSERT_EQ(cache.stats().entries, 3u);
  cache.Get(sprite, {64, 64});  // a used again
  cache.Get(sprite, {60, 60}); // another 64 bucket: a hit
  EXPECT_EQ(cache.stats().rasterised, 3u);

  cache.SetBudgetBytes(oneTexture + 48 * 48 * 4);
  EXPECT_LE(cache.stats().bytes, cache.budgetBytes());
  EXPECT_EQ(cache.stats().evicted, 1u);  // b: a was used since, c came after it
  const std::size_t before = cache.stats().rasterised;
  cache.Get(sprite, {64, 64});
  EXPECT_EQ(cache.stats().rasterised, before) << "the most recent survives";
  cache.Get(sprite, {40, 40});
  EXPECT_EQ(cache.stats().rasterised, before) << "c survives too";
  cache.Get(sprite, {48, 48});
  EXPECT_EQ(cache.stats().rasterised, before + 1) << "the evicted one is rasterised again";
  EXPECT_LE(cache.stats().bytes, cache.budgetBytes());
}

TEST_F(RenderTextureCache, MissingFileLogsOneLineAndGivesThePlaceholder) {
  engine::Log::Capture log;
  engine::TextureCache cache(renderer_);
  const std::string path = PathIn("nowhere.svg").string();
  const auto missing = engine::SpriteAssets::Intern(path);
  EXPECT_EQ(cache.Get(missing, {100, 100}), cache.placeholder());
  EXPECT_EQ(cache.Get(missing, {300, 300}), cache.placeholder());
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_TRUE(MentionsError(log, path));
  EXPECT_EQ(cache.stats().rasterised, 0u);
  EXPECT_TRUE(engine::SpriteAssets::Missing(missing));
  EXPECT_FLOAT_EQ(engine::SpriteAssets::NaturalSize(missing).x, 1.f);
}

TEST_F(RenderTextureCache, UnreadableSvgLogsOneLineAndGivesThePlaceholder) {
  engine::Log::Capture log;
  engine::TextureCache cache(renderer_);
  const auto broken = engine::SpriteAssets::Intern(WriteFile("broken.svg", "this is not an image"));
  EXPECT_EQ(cache.Get(broken, {100, 100}), cache.placeholder());
  EXPECT_EQ(cache.Get(broken, {100, 100}), cache.placeholder());
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_TRUE(MentionsError(log, "broken.svg"));
}

TEST_F(RenderTextureCache, PlaceholderIsMagenta) {
  engine::TextureCache cache(renderer_);
  SDL_RenderCopy(renderer_, cache.placeholder(), nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  const Uint32 pixel = static_cast<const Uint32*>(surface_->pixels)[32 * 64 + 32];
  Uint8 r, g, b;
  SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
}

}  // namespace
}  // namespace rendertest
