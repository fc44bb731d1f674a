/*
 * Checks that a world sprite hidden by a full-screen cover gets its raster in the background, so
 * the frame that uncovers it has nothing left to make. Draw returns how many rasters it made,
 * which tells work done in the frame from work done ahead.
 */
#include <gtest/gtest.h>

#include "PictureFixture.h"
#include "engine/core/Viewport.h"
#include "engine/ui/Image.h"

namespace rendertest {
namespace {

constexpr Rgba kRed{255, 0, 0}, kWhite{255, 255, 255};

class CoveredWorld : public SceneTest {};

TEST_F(CoveredWorld, ItsArtIsMadeInTheBackgroundAndShownWithNoNewRasterOnceTheCoverGoes) {
  Shoot("empty.png");  // makes the drawer
  engine::FrameDrawer& drawer = *renderer->drawer();
  AddSprite("Ball", WriteSvg("red.svg", 100, 100, {1, 0, 0, 1}), {-5, 0}, {2, 2});
  engine::GameObject* cover = AddRect("Cover", {0, 0, 1920, 1080});
  cover->AddComponent<engine::Image>(WriteSvg("white.svg", 100, 100, engine::Color::white()));

  drawer.SetWorldCovered(true);
  EXPECT_EQ(drawer.Draw(engine::Viewport::Current()), 1u) << "the cover alone is made for the frame";
  const auto covered = Shoot("covered.png");
  ASSERT_TRUE(covered->ok());
  EXPECT_TRUE(PixelIs(*covered, Px(-5), Py(0), kWhite));
  // The ball's raster is made outside Draw, so the count is read only after the wait.
  drawer.textures().WaitForPrepared();
  EXPECT_EQ(drawer.textures().stats().prepared, 1u) << "the ball, made ahead";

  cover->SetActive(false);
  drawer.SetWorldCovered(false);
  EXPECT_EQ(drawer.Draw(engine::Viewport::Current()), 0u) << "nothing is left to make";
  const auto shown = Shoot("shown.png");
  ASSERT_TRUE(shown->ok());
  EXPECT_TRUE(PixelIs(*shown, Px(-5), Py(0), kRed));
  // The ball spans -6 to -4, so this probe at -3.9 lies just past its right edge.
  EXPECT_TRUE(PixelIs(*shown, Px(-5 + 1.1f), Py(0), kBackground));
}

}  // namespace
}  // namespace rendertest
