/*
 * Checks how text becomes textures: which font files are found, when a cached texture is reused,
 * how lines wrap and how many textures are kept. Most checks compare `rendered()` before and after
 * a `Get`, since an unchanged count shows that the cache answered from what it held. The renderer
 * comes from the fixture and outlives each cache, which is local to its test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/FontLocator.h"
#include "engine/render/TextCache.h"

namespace rendertest {
namespace {

class RenderText : public SoftwareRenderTest {};

TEST_F(RenderText, FindsDejaVuSansAndRefusesFallbacks) {
  const engine::FontFiles fonts = engine::FindGameFonts();
  EXPECT_NE(fonts.regular.find("DejaVuSans"), std::string::npos) << fonts.regular;
  EXPECT_NE(fonts.bold.find("Bold"), std::string::npos) << fonts.bold;
  // fontconfig answers every query with some font; a family that is not there must not pass.
  EXPECT_FALSE(engine::FindFontFile("No Such Family Splitshot", false).has_value());
}

TEST_F(RenderText, UnchangedTextIsRenderedOnce) {
  engine::TextCache cache(renderer_);
  const engine::RenderedText a = cache.Get({"Score 120", 32});
  ASSERT_NE(a.texture, nullptr);
  EXPECT_GT(a.width, 0);
  const engine::RenderedText again = cache.Get({"Score 120", 32});
  EXPECT_EQ(again.texture, a.texture);
  EXPECT_EQ(cache.rendered(), 1u);

  // Any part of the key makes another texture.
  const engine::TextRequest others[] = {{"Score 121", 32},
                                        {"Score 120", 33},
                                        {"Score 120", 32, true},
                                        {"Score 120", 32, false, 40},
                                        {"Score 120", 32, false, 0, engine::TextAlign::Right}};
  for (const auto& r : others) EXPECT_NE(cache.Get(r).texture, a.texture);
  // One text from the start plus five variants, each differing from it in a single part: text,
  // size, bold, wrap width or alignment.
  EXPECT_EQ(cache.rendered(), 6u);
  EXPECT_EQ(cache.Get({"Score 120", 32}).texture, a.texture);
}

TEST_F(RenderText, EmptyTextDrawsNothing) {
  engine::TextCache cache(renderer_);
  EXPECT_EQ(cache.Get({"", 32}).texture, nullptr);
  EXPECT_EQ(cache.rendered(), 0u);
}

TEST_F(RenderText, WrapsToTheWidthGiven) {
  engine::TextCache cache(renderer_);
  const char* text = "Tap the balls to split them into smaller ones";
  const engine::RenderedText one = cache.Get({text, 24});
  const engine::RenderedText wrapped = cache.Get({text, 24, false, 200});
  const int line = cache.LineHeight(24, false);
  // Unwrapped text is exactly one line high, which makes `line` the unit for the heights below.
  EXPECT_EQ(one.height, line);
  EXPECT_LE(wrapped.width, 200);
  EXPECT_GE(wrapped.height, 3 * line);
  // `Measure` must agree with what `Get` draws, so that a layout based on it fits.
  const engine::RenderedText measured = cache.Measure({text, 24, false, 200});
  EXPECT_EQ(measured.width, wrapped.width);
  EXPECT_EQ(measured.height, wrapped.height);
  // Explicit newlines count too.
  EXPECT_EQ(cache.Get({"A\nB\n\nC", 24}).height, 4 * line);
}

TEST_F(RenderText, KeepsAtMostTheBoundNumberOfTextures) {
  engine::TextCache cache(renderer_, 4);
  // Ten texts go into four places, so 6 to 9 remain. Asking for 9 renders nothing, while 0 has to
  // be rendered again.
  for (int i = 0; i < 10; ++i) cache.Get({std::to_string(i), 20});
  EXPECT_EQ(cache.entries(), 4u);
  const std::size_t rendered = cache.rendered();
  cache.Get({"9", 20});
  EXPECT_EQ(cache.rendered(), rendered) << "the newest is kept";
  cache.Get({"0", 20});
  EXPECT_EQ(cache.rendered(), rendered + 1) << "the oldest was dropped";
}

TEST_F(RenderText, NoFontNamesThePackageOnceAndDrawsNothing) {
  // The capture starts before the cache is built, so the error is counted whether it comes from
  // the constructor or from the first `Get`. Two requests must still leave a single line in the
  // log.
  engine::Log::Capture log;
  engine::TextCache cache(renderer_, engine::FontFiles{});
  EXPECT_FALSE(cache.hasFont());
  EXPECT_EQ(cache.Get({"Play", 32}).texture, nullptr);
  EXPECT_EQ(cache.Get({"Again", 32}).texture, nullptr);
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_TRUE(MentionsError(log, "fonts-dejavu-core"));
}

}  // namespace
}  // namespace rendertest
