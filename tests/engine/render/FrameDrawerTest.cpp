/*
 * Draws small scenes headless and checks where things land, in what order and colour, and how much
 * work a frame costs. Most tests build a scene, take a picture and probe canvas pixels, with Px
 * and Py turning world points into pixels at 100 to the unit. Others read the drawer's counters or
 * record its blits, which show things a picture can't: repeated rasterising, scaling, and movement
 * from frame to frame. The drawer comes into being with the first picture, so tests that use it
 * directly shoot once beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PictureFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/BlitLog.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rendertest {
namespace {

constexpr Rgba kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

class RenderOffscreen : public SceneTest {};

// Counts pixels inside a canvas rect that are near `colour`, and those that are not.
std::pair<int, int> CountNear(const Picture& p, engine::RectF r, Rgba colour, int tolerance = 30) {
  // The bounds are half-open, so a 700 x 140 rect gives exactly 98000 pixels split between the two
  // counts.
  int near = 0, other = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      (Near(p.At(x, y), colour, tolerance) ? near : other)++;
    }
  }
  return {near, other};
}

TEST_F(RenderOffscreen, SpriteTextAndButtonsLandWhereTheyBelong) {
  AddSprite("Ball", WriteSvg("red.svg", 100, 100, {1, 0, 0, 1}), {-5, 0}, {2, 2});

  const engine::RectF label{1100, 80, 700, 140};
  AddRect("Title", label)
      ->AddComponent<engine::Text>("SPLITSHOT 42", 96)
      .SetColor(engine::Color::white())
      .SetBold(true);

  const std::string white = WriteSvg("white.svg", 100, 100, engine::Color::white());
  engine::GameObject* play = AddRect("PlayButton", {1100, 400, 400, 150});
  play->AddComponent<engine::Image>(white);
  play->AddComponent<engine::Button>();
  engine::GameObject* shop = AddRect("ShopButton", {1100, 650, 400, 150});
  shop->AddComponent<engine::Image>(white);
  shop->AddComponent<engine::Button>().SetInteractable(false);
  Frames(1);

  const auto p = Shoot();
  ASSERT_TRUE(p->ok());
  EXPECT_TRUE(PixelIs(*p, Px(-5), Py(0), kRed));
  // Close to the top right corner, so the art must fill its whole 2 x 2 square; a disc would miss
  // this point.
  EXPECT_TRUE(PixelIs(*p, Px(-5 + 0.9f), Py(0.9f), kRed));
  EXPECT_TRUE(PixelIs(*p, Px(-5 + 1.1f), Py(0), kBackground)) << "the sprite is 2 units wide";

  const auto [textPixels, otherPixels] = CountNear(*p, label, kWhite);
  EXPECT_GT(textPixels, 500) << "the label's glyphs";
  EXPECT_GT(otherPixels, 500) << "the background between them";

  // These are the centres of the two buttons: 1100 + 400 / 2 across, and 400 + 75 and 650 + 75
  // down.
  const Rgba enabled = p->At(1300, 475), disabled = p->At(1300, 725);
  EXPECT_TRUE(Near(enabled, kWhite)) << enabled.r << "," << enabled.g << "," << enabled.b;
  // Disabled: 0.78 grey at half alpha over the background.
  EXPECT_TRUE(Near(disabled, {112, 112, 138}, 10)) << disabled.r << "," << disabled.g << "," << disabled.b;
}

TEST_F(RenderOffscreen, UnchangedFramesNeitherRasteriseNorRenderTextAgain) {
  AddSprite("Ball", WriteSvg("red.svg", 100, 100, {1, 0, 0, 1}), {0, 0}, {2, 2});
  auto& text = AddRect("Score", {100, 100, 400, 100})->AddComponent<engine::Text>("0", 48);
  Shoot("a.png");
  // Both counters are taken after the first picture, so any rise at the second one is repeated
  // work.
  const std::size_t rasterised = renderer->drawer()->textures().stats().rasterised;
  const std::size_t rendered = renderer->drawer()->text().rendered();
  EXPECT_EQ(rendered, 1u);
  Frames(3);
  Shoot("b.png");
  EXPECT_EQ(renderer->drawer()->textures().stats().rasterised, rasterised);
  EXPECT_EQ(renderer->drawer()->text().rendered(), rendered);
  text.SetText("10");
  Shoot("c.png");
  // Exactly one more: the new string is rendered once.
  EXPECT_EQ(renderer->drawer()->text().rendered(), rendered + 1);
}

TEST_F(RenderOffscreen, SettledFramesBlitEverySpriteAndImageUnscaledOnWholePixels) {
  const std::string red = WriteSvg("red.svg", 100, 100, {1, 0, 0, 1});
  // Position and size are chosen to fall between pixels, so unscaled blits on whole pixels need
  // the drawer to round both.
  AddSprite("Ball", red, {0.123f, 0.4f}, {1.237f, 1.237f});
  AddSprite("Wide", WriteSvg("wide.svg", 200, 100, {0, 0, 1, 1}), {-3, 1}, {1.5f, 1.5f}).SetSortingOrder(1);
  AddRect("Icon", {300.5f, 200.25f, 77.3f, 41.9f})->AddComponent<engine::Image>(red);
  Shoot("a.png");
  std::vector<engine::BlitRecord> quads;
  // The log writes into the local vector until Stop, so it is stopped before the records are read.
  // The first picture stays out of it, as only settled frames are checked.
  engine::BlitLog::Start(&quads);
  Shoot("b.png");
  engine::BlitLog::Stop();
  ASSERT_EQ(quads.size(), 3u);
  for (const engine::BlitRecord& q : quads) {
    // A texture as large as its target rect is copied pixel for pixel; any difference would mean
    // scaling.
    EXPECT_EQ(static_cast<float>(q.textureW), q.w);
    EXPECT_EQ(static_cast<float>(q.textureH), q.h);
    EXPECT_EQ(q.x, std::round(q.x));
    EXPECT_EQ(q.y, std::round(q.y));
    EXPECT_FALSE(q.rotated);
  }
  // The ball comes first because the wide sprite has a higher sorting order and the icon is UI.
  // 123.7 pixels round up to 124.
  EXPECT_EQ(quads[0].textureW, 124) << "1.237 units at 100 pixels a unit";
}

// The sorting orders of two overlapping sprites, whether green hangs below blue in the hierarchy,
// and which of them must show in the overlap.
struct OrderCase {
  int blueOrder, greenOrder;
  bool greenIsChildOfBlue;
  bool greenOnTop;
};

class RenderDrawOrder : public SceneTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RenderDrawOrder, SortingOrderThenHierarchyOrder) {
  const OrderCase& c = GetParam();
  auto& blue = AddSprite("Blue", WriteSvg("blue.svg", 100, 100, {0, 0, 1, 1}), {0, 0}, {2, 2});
  blue.SetSortingOrder(c.blueOrder);
  auto& green = AddSprite("Green", WriteSvg("green.svg", 100, 100, {0, 1, 0, 1}), {0.5f, 0}, {2, 2},
                          c.greenIsChildOfBlue ? &blue.transform() : nullptr);
  green.SetSortingOrder(c.greenOrder);
  const auto p = Shoot();
  // Blue spans -1 to 1 and green -0.5 to 1.5, so 0.2 lies in the overlap. The next two probes each
  // touch one sprite alone and show that both were drawn.
  EXPECT_TRUE(PixelIs(*p, Px(0.2f), Py(0), c.greenOnTop ? kGreen : kBlue));
  EXPECT_TRUE(PixelIs(*p, Px(-0.8f), Py(0), kBlue));
  EXPECT_TRUE(PixelIs(*p, Px(1.3f), Py(0), kGreen));
}

// The last case sets the two rules against each other: as a child green would cover blue, but its
// order of -1 puts it underneath.
INSTANTIATE_TEST_SUITE_P(Render, RenderDrawOrder,
                         ::testing::Values(OrderCase{0, 0, false, true},   // later root over earlier
                                           OrderCase{1, 0, false, false},  // higher order wins
                                           OrderCase{0, 1, false, true},
                                           OrderCase{0, 0, true, true},  // child over parent
                                           OrderCase{0, -1, true, false}));

struct TransformCase {
  const char* name;
  bool flipX;
  float scaleX;
  float rotation;
  engine::SpritePivot pivot;
  // Probes in world units and the colour expected there.
  float ax, ay;
  Rgba a;
  float bx, by;
  Rgba b;
};

class RenderSpriteTransform : public SceneTest, public ::testing::WithParamInterface<TransformCase> {};

// The art is 2 x 1 units, red on the left and blue on the right, so each change of the transform
// moves a colour to a place the probes can tell.
TEST_P(RenderSpriteTransform, PivotMirrorScaleAndRotation) {
  const TransformCase& c = GetParam();
  auto& s = AddSprite("TwoTone", WriteTwoTone("two.svg", {1, 0, 0, 1}, {0, 0, 1, 1}), {0, 0}, {2, 1});
  s.SetFlipX(c.flipX);
  s.SetPivot(c.pivot);
  s.transform().SetLocalScale({c.scaleX, 1, 1});
  s.transform().SetRotation(c.rotation);
  const auto p = Shoot();
  EXPECT_TRUE(PixelIs(*p, Px(c.ax), Py(c.ay), c.a)) << c.name;
  EXPECT_TRUE(PixelIs(*p, Px(c.bx), Py(c.by), c.b)) << c.name;
}

using P = engine::SpritePivot;
// Probes are placed where the untransformed sprite would fail. Scaled by 2 it reaches from -2 to
// 2, so 1.8 is inside only then. Turned by 90 degrees it reaches 0.6 up, past its plain half
// height of 0.5. With the bottom pivot it covers 0 to 1 upwards, so 0.8 is red and -0.2 is
// background.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderSpriteTransform,
    ::testing::Values(TransformCase{"plain", false, 1, 0, P::Center, -0.5f, 0, kRed, 0.5f, 0, kBlue},
                      TransformCase{"flipX", true, 1, 0, P::Center, -0.5f, 0, kBlue, 0.5f, 0, kRed},
                      TransformCase{"negative scale", false, -1, 0, P::Center, -0.5f, 0, kBlue, 0.5f, 0,
                                    kRed},
                      TransformCase{"scaled", false, 2, 0, P::Center, -1.8f, 0, kRed, 1.8f, 0, kBlue},
                      // Counter-clockwise: the right half turns upwards.
                      TransformCase{"rotated", false, 1, 90, P::Center, 0, 0.6f, kBlue, 0, -0.6f, kRed},
                      TransformCase{"bottom pivot", false, 1, 0, P::BottomCenter, -0.5f, 0.8f, kRed, -0.5f,
                                    -0.2f, kBackground}));

TEST_F(RenderOffscreen, TintDisabledAndInactiveSprites) {
  const std::string white = WriteSvg("white.svg", 100, 100, engine::Color::white());
  AddSprite("Green", white, {-4, 0}, {1, 1}).SetColor({0, 1, 0, 1});
  AddSprite("Half", white, {-2, 0}, {1, 1}).SetColor({1, 1, 1, 0.5f});
  // Three ways to be hidden: the component disabled, its own object inactive, and, for the child
  // below, an inactive parent.
  AddSprite("Off", white, {0, 0}, {1, 1}).SetEnabled(false);
  AddSprite("Hidden", white, {2, 0}, {1, 1}).gameObject().SetActive(false);
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->SetActive(false);
  AddSprite("Child", white, {4, 0}, {1, 1}, &parent->transform());
  const auto p = Shoot();
  EXPECT_TRUE(PixelIs(*p, Px(-4), Py(0), kGreen));
  // Per channel (255 + 26) / 2 is about 140 and (255 + 77) / 2 is 166.
  EXPECT_TRUE(PixelIs(*p, Px(-2), Py(0), {140, 140, 166}));  // half white over the background
  EXPECT_TRUE(PixelIs(*p, Px(0), Py(0), kBackground));
  EXPECT_TRUE(PixelIs(*p, Px(2), Py(0), kBackground));
  EXPECT_TRUE(PixelIs(*p, Px(4), Py(0), kBackground));
}

TEST_F(RenderOffscreen, ParticlesDrawOverEverySprite) {
  // The sorting orders, 100 here and -100 for the particles, ask for the opposite result, so they
  // must not count between sprites and particles.
  AddSprite("Ball", WriteSvg("red.svg", 100, 100, {1, 0, 0, 1}), {0, 0}, {2, 2}).SetSortingOrder(100);
  engine::GameObject* fx = engine::GameObject::Create("Pop");
  auto& sparks =
      fx->AddComponent<engine::ParticleSystem>(4, WriteSvg("spark.svg", 100, 100, engine::Color::white()));
  // These settings leave one particle that neither moves, shrinks nor fades. It covers -0.5 to 0.5
  // around the origin, so the ball still shows at 0.8.
  sparks.burstCount = 1;
  sparks.speedMin = sparks.speedMax = 0;
  sparks.gravity = {0, 0};
  sparks.startSize = sparks.endSize = 1;
  sparks.fadeOut = false;
  sparks.lifetime = 10;
  sparks.sortingOrder = -100;
  sparks.SetStartColor({0, 1, 0, 1});
  sparks.Play();
  const auto p = Shoot();
  EXPECT_TRUE(PixelIs(*p, Px(0), Py(0), kGreen));
  EXPECT_TRUE(PixelIs(*p, Px(0.8f), Py(0), kRed));
}

TEST_F(RenderOffscreen, MissingSpriteIsAMagentaPlaceholderAndOneErrorLine) {
  engine::Log::Capture log;
  AddSprite("Ghost", PathIn("ghost.svg").string(), {0, 0}, {1, 1});
  // Drawn twice so that an error logged on every frame would be counted twice.
  Shoot("a.png");
  const auto p = Shoot("b.png");
  EXPECT_TRUE(PixelIs(*p, Px(0), Py(0), {255, 0, 255}));
  EXPECT_EQ(ErrorCount(log), 1);
  EXPECT_TRUE(MentionsError(log, "ghost.svg"));
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// Physics is installed on top of the scene and removed before it. Without gravity the ball keeps a
// constant velocity.
class RenderBetweenSteps : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Physics2D::Install();
    engine::Physics2D::SetGravity({0, 0});
  }
  void TearDown() override {
    engine::Physics2D::Uninstall();
    SceneTest::TearDown();
  }
};

// 50 Hz steps under 60 Hz frames: the sprite of a body moving at 6 units (600 pixels) a second lands
// 10 pixels further every frame, where drawing at the last step would jump 12 and stand still every
// sixth frame.
TEST_F(RenderBetweenSteps, ASpriteOnAMovingBodyAdvancesEveryFrame) {
  auto& sprite = AddSprite("Ball", WriteSvg("red.svg", 100, 100, {1, 0, 0, 1}), {-4, 0}, {1, 1});
  sprite.gameObject().AddComponent<engine::Rigidbody2D>().SetVelocity({6, 0});
  sprite.gameObject().AddComponent<engine::CircleCollider2D>(0.5f);
  // The first picture creates the drawer that the loop below uses directly.
  Shoot();
  Frames(2);
  std::vector<engine::BlitRecord> quads;
  engine::BlitLog::Start(&quads);
  // One sprite drawn once per frame gives 13 records, hence 12 differences: two full rounds of the
  // six-frame pattern.
  for (int frame = 0; frame < 13; ++frame) {
    Frames(1);
    renderer->drawer()->Draw(engine::Viewport::Current());
  }
  engine::BlitLog::Stop();
  ASSERT_EQ(quads.size(), 13u);
  for (std::size_t i = 1; i < quads.size(); ++i) {
    // The tolerance of 1 still rejects both the jump of 12 and the standstill of 0.
    EXPECT_NEAR(quads[i].x - quads[i - 1].x, 10, 1) << "frame " << i;
  }
}

}  // namespace
}  // namespace rendertest
