/*
 * Drives the texture cache through whole frames on a software renderer and reads the outcome back
 * as texture sizes, counters and pixels. The tests write small image files, intern them as sprites
 * and ask for them at a pixel size with Get; BeginFrame steps to the next frame, on which exact
 * rasters, ageing and room under the budget depend. Rasters can also come from a batch, a store on
 * disk or Prepare, whose work is taken in later, so tests wait for it before counting. The
 * counters add up as a test goes on, so an expected figure includes what earlier steps made or
 * dropped.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/PixelSnap.h"
#include "engine/render/RasterStore.h"
#include "engine/render/SizeBucket.h"
#include "engine/render/TextureAlpha.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UpcomingArt.h"

namespace rendertest {
namespace {

struct BucketCase {
  int px, bucket;
};
class RenderSizeBucket : public ::testing::TestWithParam<BucketCase> {};

// The step is an eighth of the power of two at or above the size, but at least 8. For 100 that
// power is 128, so the step is 16 and the bucket 112; for 129 it is 256, so the step is 32 and the
// bucket 160. For 9 an eighth would be 2, and the least step gives 16. Zero and negative sizes
// land in the smallest bucket.
TEST_P(RenderSizeBucket, RoundsUpByAnEighthOfThePowerOfTwo) {
  EXPECT_EQ(engine::SizeBucket(GetParam().px), GetParam().bucket) << GetParam().px;
}

INSTANTIATE_TEST_SUITE_P(Render, RenderSizeBucket,
                         ::testing::Values(BucketCase{-5, 8}, BucketCase{0, 8}, BucketCase{1, 8},
                                           BucketCase{8, 8}, BucketCase{9, 16}, BucketCase{100, 112},
                                           BucketCase{128, 128}, BucketCase{129, 160}, BucketCase{1000, 1024},
                                           BucketCase{1920, 2048}));

// A texture cache on a software renderer drawing into a small surface.
class RenderTextureCache : public SoftwareRenderTest {};

// For a trimmed raster this is the size of the part kept, not of the whole picture.
engine::PixelSize SizeOf(SDL_Texture* texture) {
  engine::PixelSize size;
  SDL_QueryTexture(texture, nullptr, nullptr, &size.w, &size.h);
  return size;
}

TEST_F(RenderTextureCache, RastersAtTheWholePixelSizeDrawnOnceASizeHolds) {
  engine::TextureCache cache(renderer_);
  const auto ball = engine::SpriteAssets::Intern(WriteSvg("ball.svg", 100, 100, {1, 0, 0, 1}));
  // Both sides round to 100, so the later request for exactly 100 x 100 must find this same
  // texture.
  SDL_Texture* first = cache.Get(ball, {100.4f, 99.6f});
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, cache.placeholder());
  EXPECT_EQ(SizeOf(first), (engine::PixelSize{100, 100})) << "the first raster of a sprite is exact at once";
  EXPECT_EQ(cache.Get(ball, {100, 100}), first);
  EXPECT_EQ(cache.stats().rasterised, 1u);

  // A new size borrows a bucket raster that does not upscale; drawn again next frame, it is exact.
  SDL_Texture* borrowed = cache.Get(ball, {300, 300});
  EXPECT_EQ(SizeOf(borrowed).w, engine::SizeBucket(300));
  // The exact raster comes only when a size is asked for again in a later frame, so without this
  // step the next Get would not show it.
  cache.BeginFrame();
  SDL_Texture* exact = cache.Get(ball, {300, 300});
  EXPECT_EQ(SizeOf(exact), (engine::PixelSize{300, 300}));
  // Three so far: the exact 100, the bucket for 300 and the exact 300.
  EXPECT_EQ(cache.stats().rasterised, 3u);
  cache.BeginFrame();
  EXPECT_EQ(cache.Get(ball, {300, 300}), exact);
  EXPECT_EQ(cache.Get(ball, {100, 100}), first) << "both stay cached";
  EXPECT_EQ(cache.stats().rasterised, 3u);
}

// The heights run from 100 to 498 in steps of 2, so no size is asked for twice and no exact raster
// follows the first one. The other frames share the buckets they fall into.
TEST_F(RenderTextureCache, ASpriteGrowingEveryFrameRastersOnlyPerBucket) {
  engine::TextureCache cache(renderer_);
  const auto shot = engine::SpriteAssets::Intern(WriteSvg("shot.svg", 20, 100, {1, 1, 0, 1}));
  for (int frame = 0; frame < 200; ++frame) {
    cache.BeginFrame();
    const float h = 100 + 2.f * static_cast<float>(frame);
    SDL_Texture* t = cache.Get(shot, {h / 5, h});
    const engine::PixelSize size = SizeOf(t);
    // One pixel of slack allows for rounding when the bucket raster's height follows from the
    // file's aspect.
    EXPECT_GE(static_cast<float>(size.h) + 1, h) << "never drawn upscaled, frame " << frame;
  }
  EXPECT_LE(cache.stats().rasterised, 12u) << "a raster per bucket, not per frame";
}

TEST_F(RenderTextureCache, AnExactRasterFitsADrawnAspectOtherThanTheFiles) {
  engine::TextureCache cache(renderer_);
  const auto wide = engine::SpriteAssets::Intern(WriteSvg("wide.svg", 200, 100, {0, 0, 1, 1}));
  // The file is twice as wide as high, yet the first raster takes the square shape it is drawn in.
  EXPECT_EQ(SizeOf(cache.Get(wide, {100, 100})), (engine::PixelSize{100, 100}));
  // The bucket raster keeps the file's aspect and covers both sides.
  EXPECT_EQ(cache.RasterWidth(wide, {100, 50}), engine::SizeBucket(100));
  // To cover a height of 100 at the file's 2:1 aspect the raster must be 200 wide, so the bucket
  // is that of 200, not of the drawn width.
  EXPECT_EQ(cache.RasterWidth(wide, {100, 100}), engine::SizeBucket(200));
}

// Between BeginBatch and EndBatch a miss gives null instead of a texture, and EndBatch makes all
// that was noted and returns how many. Callers must therefore ask again after the batch to get
// something to draw.
TEST_F(RenderTextureCache, ABatchNotesItsMissesAndMakesThemTogether) {
  engine::TextureCache cache(renderer_);
  const auto a = engine::SpriteAssets::Intern(WriteSvg("a.svg", 100, 100, {1, 0, 0, 1}));
  const auto b = engine::SpriteAssets::Intern(WriteSvg("b.svg", 200, 100, {0, 1, 0, 1}));
  SDL_Texture* cached = cache.Get(a, {50, 50});
  cache.BeginBatch();
  EXPECT_EQ(cache.Get(a, {50, 50}), cached) << "what is cached is drawn at once";
  EXPECT_EQ(cache.Get(a, {80, 80}), nullptr);
  EXPECT_EQ(cache.Get(b, {120, 60}), nullptr);
  EXPECT_EQ(cache.Get(b, {120, 60}), nullptr) << "noted once";
  EXPECT_EQ(cache.stats().rasterised, 1u);
  // Three requests missed, but two of them were the same sprite at the same size, so two rasters
  // are made and the total goes from 1 to 3.
  EXPECT_EQ(cache.EndBatch(), 2u);
  EXPECT_EQ(cache.stats().rasterised, 3u);
  // The batch made b's first raster, so it is exact, while a already had one at 50 x 50 and gets a
  // bucket.
  EXPECT_EQ(SizeOf(cache.Get(b, {120, 60})), (engine::PixelSize{120, 60}));
  EXPECT_EQ(SizeOf(cache.Get(a, {80, 80})).w, engine::SizeBucket(80))
      << "a new size of a cached sprite: a bucket";
  EXPECT_EQ(cache.stats().rasterised, 3u);
  EXPECT_EQ(cache.EndBatch(), 0u);
}

TEST_F(RenderTextureCache, DropsTheLeastRecentlyUsedPastTheBudget) {
  // Four bytes a pixel, so 16384 bytes. At their sizes below, a takes 16384, b 9216 and c 6400,
  // together 32000 of the 49152 allowed.
  const std::size_t oneTexture = 64 * 64 * 4;
  engine::TextureCache cache(renderer_, 3 * oneTexture);
  const auto a = engine::SpriteAssets::Intern(WriteSvg("a.svg", 100, 100, {0, 1, 0, 1}));
  const auto b = engine::SpriteAssets::Intern(WriteSvg("b.svg", 100, 100, {0, 1, 0, 1}));
  const auto c = engine::SpriteAssets::Intern(WriteSvg("c.svg", 100, 100, {0, 1, 0, 1}));
  cache.Get(a, {64, 64});
  cache.Get(b, {48, 48});
  cache.Get(c, {40, 40});  // small ones, the budget holds all
  ASSERT_EQ(cache.stats().entries, 3u);
  cache.BeginFrame();
  cache.Get(a, {64, 64});  // a used again
  EXPECT_EQ(cache.stats().rasterised, 3u);
  // Lowering the budget trims at once. Only a fits into 16384 bytes, and it is also the one drawn
  // in this frame.
  cache.SetBudgetBytes(oneTexture);
  EXPECT_EQ(cache.stats().evicted, 2u) << "b and c were not drawn in this frame";
  // The budget is raised before b and c are made again, so that their return drops nothing and the
  // order of use is b, c, a.
  cache.SetBudgetBytes(3 * oneTexture);
  cache.Get(b, {48, 48});
  cache.Get(c, {40, 40});
  cache.BeginFrame();
  cache.Get(a, {64, 64});

  // The limit is now 25600 bytes against 32000 held. Dropping b, the oldest, leaves 22784, which
  // is enough, so c must not go as well.
  cache.SetBudgetBytes(oneTexture + 48 * 48 * 4);
  EXPECT_LE(cache.stats().bytes, cache.budgetBytes());
  EXPECT_EQ(cache.stats().evicted, 3u);  // b: a was used since, c came after it
  const std::size_t before = cache.stats().rasterised;
  cache.BeginFrame();
  cache.Get(a, {64, 64});
  EXPECT_EQ(cache.stats().rasterised, before) << "the most recent survives";
  cache.Get(c, {40, 40});
  EXPECT_EQ(cache.stats().rasterised, before) << "c survives too";
  // This brings the total back to 32000 bytes, above the limit, but a and c were both drawn since
  // the last BeginFrame and so may not be dropped for it.
  SDL_Texture* again = cache.Get(b, {48, 48});
  EXPECT_EQ(cache.stats().rasterised, before + 1) << "the evicted one is rasterised again";
  EXPECT_EQ(SizeOf(again), (engine::PixelSize{48, 48})) << "at its exact size: b had no raster left";
  EXPECT_EQ(cache.stats().entries, 3u) << "all three drawn in this frame stay, over the budget";
  cache.BeginFrame();
  cache.Get(b, {48, 48});
  // Setting the same budget again makes the cache trim now. Only b was drawn in this frame, so a
  // and c are free to go.
  cache.SetBudgetBytes(cache.budgetBytes());
  EXPECT_LE(cache.stats().bytes, cache.budgetBytes()) << "the next frame makes room again";
}

TEST_F(RenderTextureCache, AFrameThatNeedsMoreThanTheBudgetKeepsAllItDraws) {
  engine::TextureCache cache(renderer_, 64 * 64 * 4);
  std::vector<engine::SpriteId> sprites;
  for (const char* name : {"p.svg", "q.svg", "r.svg"}) {
    sprites.push_back(engine::SpriteAssets::Intern(WriteSvg(name, 100, 100, {1, 0, 1, 1})));
  }
  // Each frame starts with the three textures held and none of them drawn yet. Dropping them at
  // BeginFrame for being over the budget would raster all three anew in every frame.
  for (int frame = 0; frame < 3; ++frame) {
    cache.BeginFrame();
    for (engine::SpriteId s : sprites) cache.Get(s, {64, 64});
  }
  EXPECT_EQ(cache.stats().rasterised, 3u) << "over the budget, but nothing drawn is made again";
  EXPECT_EQ(cache.stats().evicted, 0u);
  cache.BeginFrame();
  cache.Get(sprites[0], {64, 64});
  cache.SetBudgetBytes(64 * 64 * 4);
  EXPECT_EQ(cache.stats().entries, 1u) << "what this frame did not draw makes room";
  // The budget for a screen must hold at least eight textures of its full size at four bytes a
  // pixel, about 66 MB for 1920 x 1080.
  EXPECT_GE(engine::TextureCache::BudgetFor(1920, 1080), std::size_t{1920} * 1080 * 4 * 8);
}

// A larger target for the trimmed scenery, with a background of its own that must show through.
class RenderTrimmedRasters : public RenderTest {
 protected:
  // The same size as the picture below, so that a draw at 0, 0 covers the target exactly.
  static constexpr int kW = 400, kH = 300;
  void SetUp() override {
    RenderTest::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    // Sky and hills: a band of soft-edged shapes low down, the rest transparent. Twice, so the
    // whole raster and the trimmed one are each a sprite's first (exact) raster.
    const std::string art =
        "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
        "<ellipse cx='200' cy='250' rx='150' ry='30' fill='#3a7a30'/>"
        "<circle cx='120' cy='230' r='25' fill='#ffffff' fill-opacity='0.5'/></svg>";
    layer_ = engine::SpriteAssets::Intern(WriteFile("layer.svg", art));
    sameLayer_ = engine::SpriteAssets::Intern(WriteFile("same-layer.svg", art));
  }
  // The renderer draws into the surface, so it goes first. The caches are locals of the test
  // bodies and are gone before this runs.
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    RenderTest::TearDown();
  }
  // Draws the layer at `at` (its own size) over a gradient and gives the pixels.
  std::vector<Uint32> Draw(SDL_Texture* texture, const engine::Trim* trim, SDL_FPoint at, Uint8 alpha) {
    for (int y = 0; y < kH; ++y) {
      // Red rises from 0 in the top row to 254 in the last, so a part drawn in the wrong row shows
      // up as different pixels. The lines cover the whole target, which also wipes the previous
      // draw.
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(y * 255 / kH), 90, 200, 255);
      SDL_RenderDrawLine(renderer_, 0, y, kW, y);
    }
    engine::SetTextureAlpha(texture, alpha);
    // The rectangle is that of the whole picture in both cases; with a trim, PixelSnapped gives
    // the place of the kept part inside it.
    const SDL_FRect dst = engine::PixelSnapped(texture, {at.x, at.y, 400, 300}, trim);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    // SDL may hold draw commands back, so they must be carried out before the surface is read.
    SDL_RenderPresent(renderer_);
    const auto* p = static_cast<const Uint32*>(surface_->pixels);
    // Rows of 32-bit pixels follow each other without padding, so the picture is one run of kW *
    // kH values. It is copied out because the next draw overwrites the surface.
    return {p, p + kW * kH};
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  engine::SpriteId layer_, sameLayer_;
};

TEST_F(RenderTrimmedRasters, DrawTheSamePixelsAsTheWholeRasterInLessMemory) {
  engine::TextureCache cache(renderer_);
  // The Get without a trim argument gives the whole raster. It comes first so that the bytes added
  // afterwards are those of the trimmed one alone.
  SDL_Texture* whole = cache.Get(sameLayer_, {400, 300});
  const std::size_t wholeBytes = cache.stats().bytes;
  const engine::Trim* trim = nullptr;
  SDL_Texture* part = cache.Get(layer_, {400, 300}, trim);
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->whole, (engine::PixelSize{400, 300}));
  const engine::PixelSize kept = SizeOf(part);
  // The ellipse spans x 50 to 350 and y 220 to 280, and the circle reaches up to y 205. Together
  // they take 300 x 75 pixels from 50, 205; the slack is for soft edges.
  EXPECT_NEAR(trim->x, 50, 1);
  EXPECT_NEAR(trim->y, 205, 1);
  EXPECT_NEAR(kept.w, 300, 2);
  EXPECT_NEAR(kept.h, 75, 2);
  // About 90000 bytes against 480000 for the whole raster.
  EXPECT_LT(cache.stats().bytes - wholeBytes, wholeBytes / 3);

  // Half-pixel places too: the trimmed part must land where the whole raster would.
  for (const SDL_FPoint at : {SDL_FPoint{0, 0}, SDL_FPoint{-30.4f, 12.6f}, SDL_FPoint{17.5f, -40.5f}}) {
    for (const Uint8 alpha : {Uint8{255}, Uint8{128}}) {
      const std::vector<Uint32> expected = Draw(whole, nullptr, at, alpha);
      const std::vector<Uint32> got = Draw(part, trim, at, alpha);
      EXPECT_EQ(got, expected) << "at " << at.x << ", " << at.y << ", alpha " << int{alpha};
    }
  }
}

// The trim pointer stays null in both cases, which tells the caller to draw the texture as the
// whole picture. The second raster has the size that was trimmed above, so here it is the opaque
// content that prevents it.
TEST_F(RenderTrimmedRasters, SmallOrFullRastersStayWhole) {
  engine::TextureCache cache(renderer_);
  const engine::Trim* trim = nullptr;
  SDL_Texture* small = cache.Get(sameLayer_, {200, 150}, trim);
  EXPECT_EQ(trim, nullptr) << "too small to be worth a scan";
  EXPECT_EQ(SizeOf(small), (engine::PixelSize{200, 150}));
  const auto full = engine::SpriteAssets::Intern(WriteSvg("full.svg", 400, 300, {0.2f, 0.4f, 0.6f, 1}));
  SDL_Texture* texture = cache.Get(full, {400, 300}, trim);
  EXPECT_EQ(trim, nullptr) << "nothing to trim";
  EXPECT_EQ(SizeOf(texture), (engine::PixelSize{400, 300}));
}

TEST_F(RenderTrimmedRasters, OpaqueRastersAreCopiedPlainUnlessFadedWithTheSamePixels) {
  engine::TextureCache cache(renderer_);
  const auto sky = engine::SpriteAssets::Intern(WriteSvg("sky.svg", 400, 300, {0.3f, 0.5f, 0.9f, 1}));
  SDL_Texture* opaque = cache.Get(sky, {400, 300});
  SDL_Texture* layer = cache.Get(layer_, {400, 300});
  // SetTextureAlpha picks the blend mode along with the alpha, so the mode is read back after each
  // call. Going from 255 to 200 on one texture shows that the choice is made anew each time.
  auto modeAfter = [](SDL_Texture* t, Uint8 alpha) {
    engine::SetTextureAlpha(t, alpha);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(t, &mode);
    return mode;
  };
  EXPECT_EQ(modeAfter(opaque, 255), SDL_BLENDMODE_NONE);
  EXPECT_EQ(modeAfter(opaque, 200), SDL_BLENDMODE_BLEND) << "faded, it must blend";
  EXPECT_EQ(modeAfter(layer, 255), SDL_BLENDMODE_BLEND) << "it has transparent pixels";
  EXPECT_EQ(modeAfter(cache.placeholder(), 255), SDL_BLENDMODE_BLEND);

  // The tint stays on for both draws below, so the plain copy must apply it just as blending does.
  SDL_SetTextureColorMod(opaque, 200, 255, 128);
  const std::vector<Uint32> plain = Draw(opaque, nullptr, {-7.5f, 9.5f}, 255);
  // Makes sure that the picture just taken came from a plain copy; otherwise the comparison would
  // set blending against itself.
  ASSERT_EQ(modeAfter(opaque, 255), SDL_BLENDMODE_NONE);
  // From here the steps of Draw are repeated by hand, because Draw calls SetTextureAlpha, which
  // would turn blending off again.
  SDL_SetTextureBlendMode(opaque, SDL_BLENDMODE_BLEND);
  SDL_RenderClear(renderer_);
  const SDL_FRect dst = engine::PixelSnapped(opaque, {-7.5f, 9.5f, 400, 300});
  for (int y = 0; y < kH; ++y) {
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(y * 255 / kH), 90, 200, 255);
    SDL_RenderDrawLine(renderer_, 0, y, kW, y);
  }
  SDL_RenderCopyF(renderer_, opaque, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  const auto* p = static_cast<const Uint32*>(surface_->pixels);
  EXPECT_EQ(plain, std::vector<Uint32>(p, p + kW * kH)) << "a plain copy draws what blending draws";
}

// The two caches share nothing but the directory, and the first is destroyed before the second is
// made. The second must therefore get its raster from the files, with its trim, and draw the same
// pixels.
TEST_F(RenderTrimmedRasters, ASecondRunLoadsFromTheStoreWhatTheFirstRasterised) {
  const std::filesystem::path dir = PathIn("store");
  std::vector<Uint32> first;
  {
    engine::TextureCache cache(renderer_);
    cache.SetStore(std::make_unique<engine::RasterStore>(dir));
    const engine::Trim* trim = nullptr;
    SDL_Texture* t = cache.Get(layer_, {400, 300}, trim);
    ASSERT_NE(trim, nullptr);
    first = Draw(t, trim, {3, 4}, 255);
    EXPECT_EQ(cache.stats().rasterised, 1u);
    EXPECT_EQ(cache.stats().loaded, 0u);
  }
  engine::TextureCache cache(renderer_);
  cache.SetStore(std::make_unique<engine::RasterStore>(dir));
  cache.BeginBatch();
  const engine::Trim* trim = nullptr;
  // A raster that lies in the store is still a miss in a batch: Get gives null, and EndBatch
  // counts it although it is loaded rather than rasterised.
  EXPECT_EQ(cache.Get(layer_, {400, 300}, trim), nullptr);
  EXPECT_EQ(cache.EndBatch(), 1u);
  SDL_Texture* t = cache.Get(layer_, {400, 300}, trim);
  ASSERT_NE(trim, nullptr) << "kept trimmed";
  EXPECT_EQ(cache.stats().rasterised, 0u);
  EXPECT_EQ(cache.stats().loaded, 1u);
  EXPECT_EQ(Draw(t, trim, {3, 4}, 255), first);
}

TEST_F(RenderTrimmedRasters, LargeTexturesLongUnseenOrOfAnotherSceneMakeRoom) {
  engine::TextureCache cache(renderer_);
  cache.SetIdleFrames(40);
  const auto big = engine::SpriteAssets::Intern(WriteSvg("big.svg", 100, 100, {1, 0, 0, 1}));
  const auto small = engine::SpriteAssets::Intern(WriteSvg("small.svg", 100, 100, {0, 1, 0, 1}));
  cache.Get(big, {600, 600});  // 1.4 MB
  cache.Get(small, {50, 50});
  // 30 frames are within the idle limit of 40; the 70 that follow bring the total to 100, past it.
  for (int frame = 0; frame < 30; ++frame) cache.BeginFrame();
  EXPECT_EQ(cache.stats().entries, 2u) << "not unseen long enough";
  for (int frame = 0; frame < 70; ++frame) cache.BeginFrame();
  EXPECT_EQ(cache.stats().evicted, 1u);
  EXPECT_EQ(cache.stats().entries, 1u) << "small textures stay";

  // A frame needing a large new raster drops the large ones it does not draw before making it.
  const auto other = engine::SpriteAssets::Intern(WriteSvg("other.svg", 100, 100, {0, 0, 1, 1}));
  // The big texture is made again and then left out of the next frame. It has been unseen for one
  // frame only, so it is the need for another large raster that drops it at EndBatch, not the idle
  // limit.
  cache.Get(big, {600, 600});
  cache.BeginFrame();
  cache.BeginBatch();
  cache.Get(small, {50, 50});
  cache.Get(other, {600, 600});
  EXPECT_EQ(cache.EndBatch(), 1u);
  EXPECT_EQ(cache.stats().evicted, 2u);
  EXPECT_EQ(cache.stats().entries, 2u) << "this frame's two";
}

TEST_F(RenderTrimmedRasters, PreparedRastersWaitUnseenUntilDrawnThenAgeAsAnyOther) {
  engine::TextureCache cache(renderer_);
  cache.SetIdleFrames(40);
  const auto big = engine::SpriteAssets::Intern(WriteSvg("big.svg", 100, 100, {1, 0, 0, 1}));
  cache.Get(layer_, {400, 300});
  // This size was just drawn and is cached, so the call adds no work. Of the three Prepare calls
  // only the first for the big sprite leads to a raster.
  cache.Prepare(layer_, {400, 300}, false);
  cache.Prepare(big, {600, 600}, false);
  cache.Prepare(big, {600, 600}, false);
  EXPECT_LE(cache.preparing(), 1u) << "cached or queued already: not queued again";
  cache.WaitForPrepared();
  EXPECT_EQ(cache.preparing(), 0u);
  EXPECT_EQ(cache.stats().prepared, 1u);
  EXPECT_EQ(cache.stats().rasterised, 1u) << "the frame's own rasters only";

  // This is well past the idle limit of 40. The layer, drawn once before, stays as well: its
  // 480000 bytes do not count as large, while the 1440000 of the big one do.
  for (int frame = 0; frame < 100; ++frame) cache.BeginFrame();
  EXPECT_EQ(cache.stats().evicted, 0u) << "unseen since made ahead, it stays";
  cache.Get(big, {600, 600});
  // Taking a prepared raster into use raises neither counter; rasterised counts only what a frame
  // had to make for itself.
  EXPECT_EQ(cache.stats().rasterised, 1u) << "drawn from what was prepared";
  for (int frame = 0; frame < 100; ++frame) cache.BeginFrame();
  EXPECT_EQ(cache.stats().evicted, 1u) << "once drawn, it ages as any other";

  // A cleared cache (a resize) forgets what was queued for the old size.
  cache.Prepare(big, {500, 500}, false);
  // The wait and the BeginFrame after this give any work begun before the clear its chance to
  // arrive, and none of it may become an entry.
  cache.Clear();
  cache.WaitForPrepared();
  cache.BeginFrame();
  EXPECT_EQ(cache.stats().entries, 0u);
}

// The queue keeps its order, so the large raster in the middle splits the small ones: four come
// in, then the large one alone, then the last four, giving 4, 5 and 9.
TEST_F(RenderTextureCache, PreparedRastersComeInAFewSmallOrOneLargeAFrame) {
  engine::TextureCache cache(renderer_);
  std::vector<engine::SpriteId> small;
  for (int i = 0; i < 8; ++i) {
    small.push_back(
        engine::SpriteAssets::Intern(WriteSvg("s" + std::to_string(i) + ".svg", 64, 64, {1, 0, 0, 1})));
  }
  const auto big = engine::SpriteAssets::Intern(WriteSvg("big.svg", 100, 100, {0, 1, 0, 1}));
  for (int i = 0; i < 4; ++i) cache.Prepare(small[static_cast<std::size_t>(i)], {64, 64}, false);
  cache.Prepare(big, {600, 600}, false);  // 1.4 MB, a large upload on its own
  for (int i = 4; i < 8; ++i) cache.Prepare(small[static_cast<std::size_t>(i)], {64, 64}, false);
  // WaitForMade waits for the rasters but leaves it to BeginFrame to take them in, which is what
  // this test counts. WaitForPrepared would bring them all in.
  cache.WaitForMade();
  cache.BeginFrame();
  EXPECT_EQ(cache.stats().prepared, 4u) << "the small ones together, the large one left for the next frame";
  cache.BeginFrame();
  EXPECT_EQ(cache.stats().prepared, 5u) << "the large one alone";
  cache.WaitForMade();
  cache.BeginFrame();
  EXPECT_EQ(cache.stats().prepared, 9u);
  EXPECT_EQ(cache.stats().rasterised, 0u);
}

// The Get with a trim argument may return a trimmed raster and the one without needs a whole one.
// At this size nothing is trimmed, so both must find the same entry rather than make two.
TEST_F(RenderTextureCache, ATurnedAndAnUnturnedDrawOfASmallRasterShareIt) {
  engine::TextureCache cache(renderer_);
  const auto ball = engine::SpriteAssets::Intern(WriteSvg("ball.svg", 100, 100, {1, 0, 0, 1}));
  const engine::Trim* trim = nullptr;
  SDL_Texture* unturned = cache.Get(ball, {80, 80}, trim);
  EXPECT_EQ(cache.Get(ball, {80, 80}), unturned) << "too small to be trimmed: one raster for both";
  EXPECT_EQ(cache.stats().rasterised, 1u);
}

TEST_F(RenderTextureCache, AGrowingSpriteDrawsFromThePreparedBuckets) {
  engine::TextureCache cache(renderer_);
  const auto shot = WriteSvg("shot.svg", 20, 100, {1, 1, 0, 1});
  const engine::Viewport view = engine::Viewport::Letterbox(1280, 720);
  const float ppu = view.fieldW / engine::Viewport::kWorldWidth;
  // As the shot is drawn: 0.2 x 1 units scaled by (1, 0.5), its y scale growing to 3.
  const engine::ArtRequest art{.sprite = shot, .size = {0.2f, 1}, .scale = {1, 0.5f}, .growsToScaleY = 3};
  // The request covers heights from 0.5 to 3 units at a constant width of 0.2, and PrepareArt
  // queues the rasters for that whole range.
  engine::PrepareArt(cache, view, std::span(&art, 1));
  cache.WaitForPrepared();
  EXPECT_GT(cache.stats().prepared, 3u);
  const auto id = engine::SpriteAssets::Intern(shot);
  // Steps of 0.04 give about 63 different heights. Each is asked for once, so no exact raster is
  // wanted and the prepared buckets must serve them all.
  for (float scaleY = 0.5f; scaleY <= 3; scaleY += 0.04f) {
    cache.BeginFrame();
    SDL_Texture* t = cache.Get(id, {0.2f * ppu, scaleY * ppu});
    EXPECT_GE(static_cast<float>(SizeOf(t).h) + 1, scaleY * ppu) << "never drawn upscaled";
  }
  EXPECT_EQ(cache.stats().rasterised, 0u) << "every size it grew through was prepared";
}

// Four textures of one size compete for room for three. Preparing one that is already cached
// counts as a use, which moves it behind the two drawn in the frame before it.
TEST_F(RenderTextureCache, ARasterPreparedAgainOutlastsOlderOnesUnderTheBudget) {
  const std::size_t oneTexture = 64 * 64 * 4;
  engine::TextureCache cache(renderer_, 3 * oneTexture);
  std::vector<engine::SpriteId> art;
  for (int i = 0; i < 4; ++i) {
    art.push_back(
        engine::SpriteAssets::Intern(WriteSvg("a" + std::to_string(i) + ".svg", 64, 64, {0, 0, 1, 1})));
  }
  cache.Prepare(art[2], {64, 64}, false);  // for a scene to come
  cache.WaitForPrepared();
  cache.BeginFrame();
  cache.Get(art[0], {64, 64});
  cache.Get(art[1], {64, 64});
  // Without this call the raster would be the oldest of the three and would be the one dropped
  // below.
  cache.Prepare(art[2], {64, 64}, false);  // the scene is picked: it is coming
  cache.BeginFrame();
  cache.Get(art[3], {64, 64});  // over the budget: the oldest drawn one goes, not the prepared one
  EXPECT_EQ(cache.stats().evicted, 1u);
  const std::size_t before = cache.stats().rasterised;
  cache.Get(art[2], {64, 64});
  EXPECT_EQ(cache.stats().rasterised, before);
}

TEST_F(RenderTextureCache, MissingFileLogsOneLineAndGivesThePlaceholder) {
  engine::Log::Capture log;
  engine::TextureCache cache(renderer_);
  const std::string path = PathIn("nowhere.svg").string();
  const auto missing = engine::SpriteAssets::Intern(path);
  EXPECT_EQ(cache.Get(missing, {100, 100}), cache.placeholder());
  // The failure is remembered for the sprite, not for the size, so a second size neither tries
  // again nor logs again.
  EXPECT_EQ(cache.Get(missing, {300, 300}), cache.placeholder());
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_TRUE(MentionsError(log, path));
  EXPECT_EQ(cache.stats().rasterised, 0u);
  EXPECT_TRUE(engine::SpriteAssets::Missing(missing));
  // A missing file still has a natural size, so layout that depends on it gets a usable number.
  EXPECT_FLOAT_EQ(engine::SpriteAssets::NaturalSize(missing).x, 1.f);
}

TEST_F(RenderTextureCache, UnreadableSvgLogsOneLineAndGivesThePlaceholder) {
  engine::Log::Capture log;
  engine::TextureCache cache(renderer_);
  const auto broken = engine::SpriteAssets::Intern(WriteFile("broken.svg", "this is not an image"));
  EXPECT_EQ(cache.Get(broken, {100, 100}), cache.placeholder());
  // The file exists but cannot be decoded; the second request must not repeat the error line.
  EXPECT_EQ(cache.Get(broken, {100, 100}), cache.placeholder());
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_TRUE(MentionsError(log, "broken.svg"));
}

TEST_F(RenderTextureCache, PlaceholderIsMagenta) {
  engine::TextureCache cache(renderer_);
  SDL_RenderCopy(renderer_, cache.placeholder(), nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  // The pixel in row 32, column 32, with 64 pixels to a row; the index must follow the width of
  // the fixture's surface.
  const Uint32 pixel = static_cast<const Uint32*>(surface_->pixels)[32 * 64 + 32];
  Uint8 r, g, b;
  SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
}

// Art made ahead and never drawn: kept while asked for, let go once its scene is plainly not coming.
TEST_F(RenderTrimmedRasters, PreparedArtNotDrawnIsLetGoByTheIdleRuleOrWhenTheCoverGoes) {
  constexpr std::uint32_t kIdle = 40;
  const auto big = engine::SpriteAssets::Intern(WriteSvg("big.svg", 100, 100, {1, 0, 0, 1}));
  const auto small = engine::SpriteAssets::Intern(WriteSvg("small.svg", 100, 100, {0, 1, 0, 1}));
  // One row of the table below: how the art was asked for, what happens afterwards, and whether it
  // is still cached at the end.
  struct Case {
    const char* what;
    bool large;
    bool underCover;      // asked for by a covered draw rather than by Prepare
    bool madeInTime;      // under the cover: made before it goes
    int askAgainEvery;    // frames between asks (0: never again)
    bool drawnUncovered;  // drawn in the first frame after the cover goes
    int frames;           // frames stepped after that
    bool kept;
  };
  // With an idle limit of 40, prepared art is still there after 100 frames and gone after 260, so
  // the longer wait ends between the two. Asking every 100 frames starts that wait again, which
  // keeps the art through 600.
  const Case cases[] = {
      {"prepared, not asked again, within the longer wait", true, false, true, 0, false, 100, true},
      {"prepared, not asked again, past the longer wait", true, false, true, 0, false, 260, false},
      {"prepared and asked for again now and then", true, false, true, 100, false, 600, true},
      {"small prepared art is left to the budget", false, false, true, 0, false, 600, true},
      {"hidden by the cover, another scene shows", true, true, true, 0, false, 1, false},
      {"hidden by the cover, made after another scene shows", true, true, false, 0, false, 1, false},
      {"hidden by the cover, shown when it goes", true, true, true, 0, true, 1, true},
      {"small, hidden by the cover, another scene shows", false, true, true, 0, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::TextureCache cache(renderer_);
    cache.SetIdleFrames(kIdle);
    const engine::SpriteId art = c.large ? big : small;
    const engine::Vec2 size = c.large ? engine::Vec2{600, 600} : engine::Vec2{50, 50};
    if (c.underCover) {
      // While deferring, Get returns null even for a raster that is ready, and a miss is queued to
      // be made in the background.
      cache.SetDeferring(true);
      EXPECT_EQ(cache.Get(art, size), nullptr);
      cache.SetDeferring(false);
      if (c.madeInTime) {
        cache.WaitForPrepared();
        cache.BeginFrame();
        cache.SetDeferring(true);
        EXPECT_EQ(cache.Get(art, size), nullptr) << "found, still hidden";
        cache.SetDeferring(false);
      }
      cache.BeginFrame();  // the cover is gone
      cache.SetDeferring(false);
      if (c.drawnUncovered) cache.Get(art, size);
      if (!c.madeInTime) {  // taken in only after the hidden scene's large art was let go
        cache.BeginFrame();
        cache.WaitForMade();
        cache.BeginFrame();
        cache.WaitForPrepared();
      }
    } else {
      cache.Prepare(art, size, false);
      cache.WaitForPrepared();
    }
    for (int frame = 1; frame <= c.frames; ++frame) {
      cache.BeginFrame();
      if (c.askAgainEvery > 0 && frame % c.askAgainEvery == 0) cache.Prepare(art, size, false);
    }
    EXPECT_EQ(cache.stats().entries, c.kept ? 1u : 0u);
    // Both counters are added because art can be made either way. The Get that follows raises the
    // sum by one only if the art had been let go.
    const std::size_t made = cache.stats().rasterised + cache.stats().prepared;
    cache.Get(art, size);
    EXPECT_EQ(cache.stats().rasterised + cache.stats().prepared, c.kept ? made : made + 1)
        << "what was kept is drawn as it stands";
  }
}

}  // namespace
}  // namespace rendertest
