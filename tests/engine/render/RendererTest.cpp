/*
 * Runs the renderer end to end, first headless and then with a window on the dummy video driver,
 * and checks the shared viewport, the PNG files it writes and the counters of its texture cache.
 * Each test creates its renderer before anything else, because that step sets the size in
 * `Viewport::Current()` which the later steps and expectations rely on. Objects are then placed in
 * the scene, and `Frames` runs the runtime, at whose frame end the window is drawn. Pictures are
 * checked by reading the screenshot file back, so the readback and the PNG encoding are covered
 * too.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

namespace rendertest {
namespace {

// A window size and the field expected inside it, in window pixels with y growing downwards. The
// field keeps 16:9, so at most one of `fieldX` and `fieldY` is above zero.
struct LetterboxCase {
  int w, h;
  float fieldX, fieldY, fieldW, fieldH;
};

class RenderViewport : public RenderTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(RenderViewport, FieldIsTheLargestCentred16By9AndTheCameraMapsOntoIt) {
  const LetterboxCase& c = GetParam();
  auto renderer = engine::Renderer::Create({.headless = true, .width = c.w, .height = c.h});
  ASSERT_NE(renderer, nullptr);
  const engine::Viewport& v = engine::Viewport::Current();
  EXPECT_EQ(v.windowWidth, c.w);
  EXPECT_EQ(v.windowHeight, c.h);
  EXPECT_FLOAT_EQ(v.fieldX, c.fieldX);
  EXPECT_FLOAT_EQ(v.fieldY, c.fieldY);
  EXPECT_FLOAT_EQ(v.fieldW, c.fieldW);
  EXPECT_FLOAT_EQ(v.fieldH, c.fieldH);

  // At z = 0 the camera sees 9.6 units to each side of its centre and 5.4 up and down. It is moved
  // off the origin so that a mapping which forgot the camera's position would fail here.
  auto& camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera.transform().SetPosition({1, -2, -10});
  const engine::Vec3 centre = camera.WorldToScreenPoint({1, -2, 0});
  EXPECT_NEAR(centre.x, c.fieldX + c.fieldW / 2, 1e-3);
  EXPECT_NEAR(centre.y, c.fieldY + c.fieldH / 2, 1e-3);
  // World y grows upwards and screen y downwards, so the top right corner of the view lands on
  // `fieldY`, not on `fieldY + fieldH`.
  const engine::Vec3 topRight = camera.WorldToScreenPoint({1 + 9.6f, -2 + 5.4f, 0});
  EXPECT_NEAR(topRight.x, c.fieldX + c.fieldW, 1e-2);
  EXPECT_NEAR(topRight.y, c.fieldY, 1e-2);
  // The way back must give the world point that went in: 1 + 9.6 = 10.6 and -2 + 5.4 = 3.4.
  const engine::Vec3 back = camera.ScreenToWorldPoint(topRight);
  EXPECT_NEAR(back.x, 10.6f, 1e-3);
  EXPECT_NEAR(back.y, 3.4f, 1e-3);
  // The camera keeps the viewport's centre, which input and the UI read.
  Frames(1);
  EXPECT_EQ(engine::Viewport::Current().cameraCenter, (engine::Vec2{1, -2}));
}

// For 1000 x 1000 the width limits the field: 1000 * 9 / 16 = 562.5 high, leaving (1000 - 562.5) /
// 2 = 218.75 above it. For 2560 x 1080 the height limits it: 1080 * 16 / 9 = 1920 wide, leaving
// 320 on each side.
INSTANTIATE_TEST_SUITE_P(Render, RenderViewport,
                         ::testing::Values(LetterboxCase{1920, 1080, 0, 0, 1920, 1080},
                                           LetterboxCase{1280, 720, 0, 0, 1280, 720},
                                           LetterboxCase{1000, 1000, 0, 218.75f, 1000, 562.5f},
                                           LetterboxCase{2560, 1080, 320, 0, 1920, 1080},
                                           LetterboxCase{800, 600, 0, 75, 800, 450},
                                           LetterboxCase{3840, 2160, 0, 0, 3840, 2160}));

class RenderHeadless : public RenderTest {};

TEST_F(RenderHeadless, DrawsNothingPerFrameAndAPictureOnScreenshot) {
  auto renderer = engine::Renderer::Create({.headless = true});
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(engine::Viewport::Current().windowWidth, 1920);
  EXPECT_EQ(engine::Viewport::Current().windowHeight, 1080);
  Frames(3);
  // Headless, the drawer is made on demand, so code that reaches for `drawer()` before the first
  // picture gets null.
  EXPECT_EQ(renderer->drawer(), nullptr) << "nothing is drawn until a picture is asked for";

  const std::string png = PathIn("shot.png").string();
  ASSERT_TRUE(renderer->Screenshot(png));
  const Picture picture(png);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.width(), 1920);
  EXPECT_EQ(picture.height(), 1080);
}

TEST_F(RenderHeadless, BarsAreBlackAndTheFieldShowsTheCameraBackground) {
  auto renderer = engine::Renderer::Create({.headless = true, .width = 400, .height = 400});
  auto& camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera.backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  const std::string png = PathIn("square.png").string();
  ASSERT_TRUE(renderer->Screenshot(png));
  const Picture p(png);
  ASSERT_TRUE(p.ok());
  // 400 x 225 field from y = 87.5.
  EXPECT_TRUE(PixelIs(p, 200, 40, {0, 0, 0}));
  EXPECT_TRUE(PixelIs(p, 200, 360, {0, 0, 0}));
  // The background colour in 8 bits: 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. The next
  // sample, at y = 90, lies just below the field's top edge and would turn black if the field
  // started a few pixels too low.
  EXPECT_TRUE(PixelIs(p, 200, 200, {51, 102, 153}));
  EXPECT_TRUE(PixelIs(p, 2, 90, {51, 102, 153}));
}

TEST_F(RenderHeadless, UnwritableScreenshotFailsWithAnErrorLine) {
  auto renderer = engine::Renderer::Create({.headless = true, .width = 64, .height = 36});
  // The capture has to exist before the call, since it is what the error line is looked up in.
  engine::Log::Capture log;
  EXPECT_FALSE(renderer->Screenshot(PathIn("no/such/folder/shot.png").string()));
  EXPECT_TRUE(MentionsError(log, "shot.png"));
}

// A real SDL window on the dummy video driver (software rendering, like a machine without a GPU).
class RenderWindow : public RenderTest {};

TEST_F(RenderWindow, DrawsEachFrameFollowsResizesAndScreenshotsTheWindow) {
  auto renderer = engine::Renderer::Create({.width = 640, .height = 360});
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->window(), nullptr);
  EXPECT_EQ(engine::Viewport::Current().windowWidth, 640);
  EXPECT_FLOAT_EQ(engine::Viewport::Current().fieldW, 640);

  engine::GameObject* ball = engine::GameObject::Create("Ball");
  // The ball stays at the origin, which is the middle of the view as no camera moves it.
  ball->AddComponent<engine::SpriteRenderer>(WriteSvg("red.svg", 100, 100, {1, 0, 0, 1}), engine::Vec2{2, 2});
  Frames(1);  // the render subsystem draws at the end of the frame
  ASSERT_NE(renderer->drawer(), nullptr);
  EXPECT_EQ(renderer->drawer()->world().lastDrawn().size(), 1u);

  // Resizing only reaches the renderer as events. The loop below hands them over, and the viewport
  // is checked after that: an 800 x 800 window has a field 450 high, starting at (800 - 450) / 2 =
  // 175.
  SDL_SetWindowSize(renderer->window()->sdl(), 800, 800);
  SDL_Event e;
  while (SDL_PollEvent(&e)) renderer->HandleEvent(e);
  const engine::Viewport& v = engine::Viewport::Current();
  EXPECT_EQ(v.windowWidth, 800);
  EXPECT_EQ(v.windowHeight, 800);
  EXPECT_FLOAT_EQ(v.fieldY, 175);
  EXPECT_FLOAT_EQ(v.fieldH, 450);

  const std::string png = PathIn("window.png").string();
  ASSERT_TRUE(renderer->Screenshot(png));
  const Picture p(png);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.width(), 800);
  EXPECT_EQ(p.height(), 800);
  // The field shows 19.2 units across 800 pixels, so the 2 unit ball is about 83 pixels wide and
  // covers the sample with room to spare.
  EXPECT_TRUE(PixelIs(p, 400, 400, {255, 0, 0}));  // the ball, in the middle of the field
  EXPECT_TRUE(PixelIs(p, 400, 100, {0, 0, 0}));    // the bar above the field

  // The starting state is remembered rather than assumed, and the viewport must follow the new
  // output size at once, with no frame in between.
  const bool wasFullscreen = renderer->window()->fullscreen();
  renderer->ToggleFullscreen();
  EXPECT_NE(renderer->window()->fullscreen(), wasFullscreen);
  EXPECT_EQ(engine::Viewport::Current().windowWidth, renderer->outputWidth());
}

TEST_F(RenderWindow, PrewarmRasterisesEverySpriteOfTheSceneOnce) {
  auto renderer = engine::Renderer::Create({.width = 640, .height = 360});
  ASSERT_NE(renderer, nullptr);
  const std::string red = WriteSvg("red.svg", 100, 100, {1, 0, 0, 1});
  const std::string a = WriteSvg("a.svg", 100, 140, {0, 1, 0, 1});
  const std::string b = WriteSvg("b.svg", 100, 140, {0, 0, 1, 1});
  // An inactive template with an animator, as a level keeps them.
  engine::GameObject* walker = engine::GameObject::Create("Walker");
  walker->SetActive(false);
  walker->AddComponent<engine::SpriteRenderer>(a, engine::Vec2{0, 1.4f});
  auto& animator = walker->AddComponent<engine::Animator>();
  // `b` appears only in the animator's state, so it is counted below only if prewarming looks at
  // animator frames as well as at sprite renderers.
  animator.AddState(engine::AnimatorState("walk", {a, b}));
  engine::GameObject::Create("Ball")->AddComponent<engine::SpriteRenderer>(red, engine::Vec2{2, 2});

  renderer->PrewarmScene();
  const engine::TextureCache& textures = renderer->drawer()->textures();
  // Three files at one size each: `red`, `a` and `b`. Two of them belong to the inactive walker,
  // so inactive objects are included.
  EXPECT_EQ(textures.stats().rasterised, 3u);
  // The cache tells sizes apart: `red` at 2 x 2 is there already, at 4 x 4 it is new, which takes
  // the count from 3 to 4.
  const engine::PrewarmItem more[] = {{red, {2, 2}}, {red, {4, 4}}};
  renderer->Prewarm(more);
  EXPECT_EQ(textures.stats().rasterised, 4u) << "only the new size";

  engine::GameObject::Instantiate(*walker, {1, 0, 0}, 0);
  Frames(5);
  EXPECT_EQ(textures.stats().rasterised, 4u) << "drawing finds everything warm";
}

TEST_F(RenderWindow, ASettledLoneSceneMakesItsUnseenSpritesInTheBackground) {
  auto renderer = engine::Renderer::Create({.width = 640, .height = 360});
  ASSERT_NE(renderer, nullptr);
  engine::GameObject::Create("Ball")->AddComponent<engine::SpriteRenderer>(
      WriteSvg("ball.svg", 100, 100, {1, 0, 0, 1}), engine::Vec2{2, 2});
  // The other world's scenery, switched off until a level of that world opens.
  engine::GameObject* snow = engine::GameObject::Create("Snow");
  snow->AddComponent<engine::SpriteRenderer>(WriteSvg("snow.svg", 100, 100, {1, 1, 1, 1}),
                                             engine::Vec2{8, 6});
  snow->SetActive(false);
  // With a window the drawer is there before the first frame, unlike in headless mode.
  const engine::TextureCache& textures = renderer->drawer()->textures();

  // Thirty frames are half a second of game time, too early for background work; the forty after
  // them bring it to about 1.17 seconds, by which time the work must have begun.
  Frames(30);
  EXPECT_EQ(textures.stats().rasterised, 1u);
  EXPECT_EQ(textures.preparing(), 0u) << "not before the scene has settled";
  Frames(40);
  // The work runs apart from the frames, so the test waits for it to end before reading the
  // counters; otherwise the result would depend on timing.
  renderer->drawer()->textures().WaitForPrepared();
  EXPECT_EQ(textures.stats().prepared, 1u);
  EXPECT_EQ(textures.stats().rasterised, 1u) << "made apart from any frame's own";

  snow->SetActive(true);
  Frames(3);
  EXPECT_EQ(textures.stats().rasterised, 1u) << "shown, it needs nothing new";
  EXPECT_EQ(textures.stats().entries, 2u);
}

}  // namespace
}  // namespace rendertest
