/*
 * Draws UI images, outlines and text through the painter onto a software surface in memory and
 * checks single pixels of it, without a window or a running scene. A test calls `Open` first,
 * which builds the surface, the renderer, both caches and the painter in that order, then draws in
 * canvas units and reads back in surface pixels. The canvas is 1920 x 1080 units, so a surface 192
 * pixels wide shows it at a tenth of its size. The caches and the painter all use the one
 * renderer, which decides the order of the teardown.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/SdlUiPainter.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace rendertest {
namespace {

// The painter straight onto a small software surface: the canvas is scaled by `view`.
class RenderUiPainter : public RenderTest {
 protected:
  // Call it once per test, before any drawing. It is separate from `SetUp` because each test picks
  // its own size, and the size sets the scale and the bars.
  void Open(int w, int h) {
    view_ = engine::Viewport::Letterbox(w, h);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    // Everything starts black, so a black sample later means that nothing was painted there.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    textures_ = std::make_unique<engine::TextureCache>(renderer_);
    text_ = std::make_unique<engine::TextCache>(renderer_);
    painter_ = std::make_unique<engine::SdlUiPainter>(renderer_, *textures_, *text_, view_);
  }
  // Takes things down in the reverse order of `Open`: the painter refers to both caches, and the
  // textures belong to the renderer, so they must go before it. The null checks cover a test that
  // stopped before or during `Open`.
  void TearDown() override {
    painter_.reset();
    text_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    RenderTest::TearDown();
  }
  Rgba At(int x, int y) {
    // SDL may hold draw calls back in a batch; without the flush the surface could still show the
    // picture from before them.
    SDL_RenderFlush(renderer_);
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  ::testing::AssertionResult Is(int x, int y, Rgba want) {
    const Rgba got = At(x, y);
    if (Near(got, want, 8)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b;
  }

  engine::Viewport view_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::TextureCache> textures_;
  std::unique_ptr<engine::TextCache> text_;
  std::unique_ptr<engine::SdlUiPainter> painter_;
};

constexpr engine::RectF kWholeCanvas{0, 0, 1920, 1080};
constexpr Rgba kBlack{0, 0, 0}, kWhite{255, 255, 255};

// One fill setting and the quarters of the image that should be painted. Each quarter is sampled
// at one point well away from the centre lines.
struct FillCase {
  engine::FillMethod method;
  float amount;
  bool topLeft, topRight, bottomRight, bottomLeft;
};

class RenderUiFill : public RenderUiPainter, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RenderUiFill, FilledImagesShowTheirPart) {
  const FillCase& c = GetParam();
  Open(192, 108);
  const std::string white = WriteSvg("white.svg", 192, 108, engine::Color::white());
  painter_->DrawImage(white, kWholeCanvas, engine::Color::white(),
                      {engine::ImageType::Filled, c.method, c.amount}, false);
  EXPECT_TRUE(Is(30, 20, c.topLeft ? kWhite : kBlack)) << "top left";
  EXPECT_TRUE(Is(162, 20, c.topRight ? kWhite : kBlack)) << "top right";
  EXPECT_TRUE(Is(162, 88, c.bottomRight ? kWhite : kBlack)) << "bottom right";
  EXPECT_TRUE(Is(30, 88, c.bottomLeft ? kWhite : kBlack)) << "bottom left";
}

using M = engine::FillMethod;
// A horizontal fill of 0.5 covers x from 0 to 96, so the samples at x = 30 are white and those at
// x = 162 stay black. A radial fill of 0.25 sweeps from twelve to three o'clock, which is the top
// right quarter alone.
INSTANTIATE_TEST_SUITE_P(Render, RenderUiFill,
                         ::testing::Values(FillCase{M::Horizontal, 1, true, true, true, true},
                                           FillCase{M::Horizontal, 0.5f, true, false, false, true},
                                           FillCase{M::Horizontal, 0, false, false, false, false},
                                           // Radial: clockwise from twelve o'clock.
                                           FillCase{M::Radial360, 0.25f, false, true, false, false},
                                           FillCase{M::Radial360, 0.5f, false, true, true, false},
                                           FillCase{M::Radial360, 0.75f, false, true, true, true},
                                           FillCase{M::Radial360, 1, true, true, true, true}));

TEST_F(RenderUiPainter, PreserveAspectFitsTheSpriteInsideTheRect) {
  Open(192, 108);
  const std::string wide = WriteSvg("wide.svg", 200, 100, {1, 0, 0, 1});
  // The 2:1 sprite is 108 wide and so 54 high, centred from y = 27 to 81. The samples at y = 10
  // and 98 fall into the gaps above and below.
  painter_->DrawImage(wide, {0, 0, 1080, 1080}, engine::Color::white(), {}, true);  // 108 x 108 pixels
  EXPECT_TRUE(Is(54, 54, {255, 0, 0}));
  EXPECT_TRUE(Is(54, 10, kBlack)) << "above the fitted 108 x 54";
  EXPECT_TRUE(Is(54, 98, kBlack));
}

TEST_F(RenderUiPainter, PlainRectsAndOutlinesFollowTheLetterboxedCanvas) {
  Open(192, 192);  // the 192 x 108 field starts at y = 42
  painter_->DrawImage("", {0, 0, 960, 540}, {0, 1, 0, 1}, {}, false);
  EXPECT_TRUE(Is(20, 50, {0, 255, 0}));
  EXPECT_TRUE(Is(20, 30, kBlack)) << "the bar stays empty";
  // The rect's corner (960, 540) lands on pixel (96, 42 + 54) = (96, 96), and 30 units become 3
  // pixels. So x = 97 is on the left edge, while (150, 122) is in the open middle.
  painter_->DrawRect({960, 540, 960, 540}, {0, 0, 1, 1}, false, 30);  // 3 pixels thick
  EXPECT_TRUE(Is(97, 120, {0, 0, 255}));
  EXPECT_TRUE(Is(150, 122, kBlack)) << "inside the outline";
}

TEST_F(RenderUiPainter, TextIsAlignedInsideItsRect) {
  Open(1920, 1080);
  // Gives the mean column of the bright pixels in a rect, or -1 if there are none. At 1920 x 1080
  // canvas units and pixels are the same, so the rects used for drawing also serve for reading.
  auto meanX = [&](engine::RectF r) {
    long sum = 0, n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
        if (At(x, y).r > 128) sum += x, ++n;
      }
    }
    return n ? static_cast<float>(sum) / static_cast<float>(n) : -1.f;
  };
  engine::TextStyle style;
  style.fontSize = 40;
  style.hAlign = engine::HAlign::Left;
  painter_->DrawText("Level", {0, 0, 1000, 100}, style);
  style.hAlign = engine::HAlign::Right;
  painter_->DrawText("Level", {0, 200, 1000, 100}, style);
  style.hAlign = engine::HAlign::Centre;
  painter_->DrawText("Level", {0, 400, 1000, 100}, style);
  const float left = meanX({0, 0, 1000, 100}), right = meanX({0, 200, 1000, 100}),
              centre = meanX({0, 400, 1000, 100});
  // Catches the -1 for missing text, which would otherwise pass the check that `left` is below
  // 150. The ranges for `right` and `centre` already exclude it.
  ASSERT_GT(left, 0) << "no text drawn";
  EXPECT_LT(left, 150);
  EXPECT_GT(right, 850);
  EXPECT_NEAR(centre, 500, 30);
}

TEST_F(RenderUiPainter, AutoShrinkFitsLongTextIntoItsRect) {
  Open(1920, 1080);
  engine::TextStyle style;
  style.fontSize = 120;
  style.autoShrink = true;
  style.minFontSize = 10;
  // Only the variable's address matters: it stands for the widget whose fitted size is remembered.
  int dummyKey = 0;
  style.key = &dummyKey;
  const engine::RectF box{100, 100, 300, 60};
  painter_->DrawText("A rather long line of text", box, style);
  int outside = 0, inside = 0;
  // The scan reaches far to the right of the box, which ends at x = 400, because a line that was
  // not shrunk would run out on that side.
  for (int y = 80; y < 200; ++y) {
    for (int x = 80; x < 1900; ++x) {
      if (At(x, y).r > 128)
        (box.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  // Drawing the same text again for the same key must settle on the same size and find its
  // texture, so the count of rendered texts stays put.
  const std::size_t rendered = text_->rendered();
  painter_->DrawText("A rather long line of text", box, style);
  EXPECT_EQ(text_->rendered(), rendered) << "the fitted size is kept for the widget";
}

}  // namespace
}  // namespace rendertest
