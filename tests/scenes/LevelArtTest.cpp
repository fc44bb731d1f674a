// A level's art is prepared from its tables while the menu is up, so that its opening frames make
// no raster of their own: every level is opened on a cache holding only what the menu had and
// what was prepared for it, and its first seconds, the bot playing, must need nothing new. The
// effects of hits are small rasters made as they first play; they are switched off here.
#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Controllers/DataController.h"
#include "engine/render/Animator.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/LevelArt.h"
#include "scenes/LevelScene.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

constexpr int kWidth = 960, kHeight = 540;

// A window's drawing, offscreen: the game's own frame drawer on SDL's software renderer.
class Offscreen {
 public:
  Offscreen()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl_(SDL_CreateSoftwareRenderer(surface_)),
        drawer_(std::make_unique<engine::FrameDrawer>(sdl_)) {}
  ~Offscreen() {
    drawer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  engine::FrameDrawer& drawer() { return *drawer_; }
  engine::TextureCache& textures() { return drawer_->textures(); }
  static engine::Viewport View() { return engine::Viewport::Letterbox(kWidth, kHeight); }
  // The frame's new rasters, as the window counts them.
  std::size_t Draw() { return drawer_->Draw(View()); }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<engine::FrameDrawer> drawer_;
};

// What the window prepares of the menu's own scene by itself (the other world's scenery): every
// sprite and animator frame of the scene, at its drawn size, as the world pass asks for it.
void PrepareMenuSprites(engine::TextureCache& textures) {
  const float ppu = Offscreen::View().fieldW / engine::Viewport::kWorldWidth;
  engine::GameObject::ForEach([&](engine::GameObject& o) {
    const auto* sprite = o.GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    const engine::Vec3 s = o.transform().lossyScale();
    const bool turned = o.transform().rotation() != 0 || s.x < 0 || s.y < 0 || sprite->flipX();
    auto ask = [&](engine::SpriteId id) {
      const engine::Vec2 world = engine::SpriteRenderer::ResolveSize(sprite->size(), id);
      textures.Prepare(id, {world.x * std::fabs(s.x) * ppu, world.y * std::fabs(s.y) * ppu}, !turned);
    };
    ask(sprite->sprite());
    if (const auto* animator = o.GetComponent<engine::Animator>()) {
      for (int i = 0; i < animator->stateCount(); ++i) {
        for (engine::SpriteId frame : animator->frames(i)) ask(frame);
      }
    }
  });
}

class LevelArtTest : public SceneTest {};

TEST_F(LevelArtTest, EveryLevelOpensOnArtPreparedWhileTheMenuWasUp) {
  // The bot plays the level's first seconds: the start screen, walking both ways, shots growing,
  // until a dialog ends the opening.
  constexpr int kOpeningFrames = 150;
  const int levels = 30;
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Restart();
    StartGame();
    Offscreen window;
    window.Draw();  // the menu as it first shows
    const LevelEnvironment world = DataController::Instance().GetlevelMileStones(level - 1).Environment();
    PrepareMenuSprites(window.textures());
    level_scene::PrepareLevelArt(window.textures(), Offscreen::View(), world);
    window.textures().WaitForPrepared();
    ASSERT_GT(window.textures().stats().prepared, 0u);

    engine::GameObject* effects = Named("ParticleController");
    ASSERT_NE(effects, nullptr);
    effects->SetActive(false);
    StartLevelFromCommandLine(level);
    StartAutoplay();
    std::size_t made = 0;
    int firstMiss = -1;
    for (int frame = 0; frame < kOpeningFrames; ++frame) {
      engine::Runtime::Frame(scenetest::kFrame);
      // The dialogs that end the opening (results, revive) are made as they open.
      if (Hud().EndGamePanel->activeInHierarchy() || Game().ReviveDialogOpen()) break;
      const std::size_t now = window.Draw();
      if (now > 0 && firstMiss < 0) firstMiss = frame;
      made += now;
    }
    EXPECT_EQ(made, 0u) << "first raster made in frame " << firstMiss;
    StopAutoplay();
  }
}

// The preparer has nothing to do while a level is open; once the level has gone it must prepare
// again, here the art of the world the level select picks then.
TEST_F(LevelArtTest, BackOnTheMenuAfterALevelTheArtOfAWorldPickedThenIsPrepared) {
  auto renderer = engine::Renderer::Create({.width = 640, .height = 360});
  ASSERT_NE(renderer, nullptr);
  StartGame();
  Frames(level_scene::LevelArtPreparer::kAfterFrames + 1);
  engine::TextureCache* textures = engine::WindowTextures();
  ASSERT_NE(textures, nullptr);
  Tap("MainMenuPlayButton");
  Tap("TownWorldButton");
  Tap("LevelButton1");
  TurnComicPages();
  ASSERT_TRUE(Shown("StartScreen"));
  Frames(10);
  Tap("LeaveLevelButton");
  ASSERT_EQ(engine::SceneManager::GetSceneByBuildIndex(kLevelSceneIndex), nullptr);
  textures->WaitForPrepared();
  const std::size_t before = textures->stats().prepared;
  level_scene::LevelArtPreparer::Choose(LevelEnvironment::SnowVillage);
  Frames(2);
  textures->WaitForPrepared();
  EXPECT_GT(textures->stats().prepared, before);
}

}  // namespace
