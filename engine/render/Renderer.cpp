#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Viewport.h"
#include "engine/input/Input.h"
#include "engine/platform/StartupTimeline.h"
#include "engine/render/Animator.h"
#include "engine/render/FirstFrameRasters.h"
#include "engine/render/FontLocator.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

Renderer* current = nullptr;
std::function<void(FrameDrawer&, const Viewport&)>& Overlay() {
  static std::function<void(FrameDrawer&, const Viewport&)> overlay;
  return overlay;
}
bool drawing = true;
bool worldCovered = false;

void Letterbox(int w, int h) {
  const Vec2 centre = Viewport::Current().cameraCenter;
  Viewport::Current() = Viewport::Letterbox(w, h);
  Viewport::Current().cameraCenter = centre;
}

float PixelsPerUnit() {
  return Viewport::Current().fieldW / Viewport::kWorldWidth;
}

}  // namespace

void Renderer::SetOverlay(std::function<void(FrameDrawer&, const Viewport&)> overlay) {
  Overlay() = std::move(overlay);
}
void Renderer::SetDrawing(bool on) {
  drawing = on;
}
void Renderer::SetWorldCovered(bool covered) {
  worldCovered = covered;
}

void RenderSubsystem::EndFrame() {
  if (!drawing) return;
  StartupTimeline::Mark("frame updated");
  renderer_.DrawFrame();
  StartupTimeline::Mark("frame drawn");
  renderer_.Present();
}

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->headless_ = options.headless;
  if (options.headless) {
    r->outputW_ = options.width > 0 ? options.width : kHeadlessWidth;
    r->outputH_ = options.height > 0 ? options.height : kHeadlessHeight;
    Letterbox(r->outputW_, r->outputH_);
    current = r.get();
    return r;
  }

  r->window_ = Window::Open(options);
  if (!r->window_) return nullptr;
  // The GL driver's start holds this thread for tens of milliseconds: meanwhile the fonts are
  // looked up and the last start's first-frame rasters read from the store. Not before the video
  // system has started: it forks a helper (the desktop bus), and a fork while other threads hold
  // the allocator's locks leaves the child stuck on them.
  StartFindingGameFonts();
  FirstFrameRasters::StartForProcess(RasterStore::DefaultDir());
  r->sdl_ = SDL_CreateRenderer(r->window_->sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->sdl_) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    r->sdl_ = SDL_CreateRenderer(r->window_->sdl(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->sdl_) {
    Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  StartupTimeline::Mark("renderer created");
  r->drawer_ = std::make_unique<FrameDrawer>(r->sdl_);
  StartupTimeline::Mark("frame drawer made");
  r->UpdateViewport();
  r->drawer_->textures().SetBudgetBytes(TextureCache::BudgetFor(r->outputW_, r->outputH_));
  // A window's rasters are kept between runs; offscreen screenshots rasterise afresh. Large ones
  // unseen for three seconds make room, since the store gives them back quickly.
  r->drawer_->textures().SetStore(std::make_unique<RasterStore>(RasterStore::DefaultDir()));
  r->drawer_->textures().SetIdleFrames(180);
  // Rasters are megabytes each, made on worker threads: from the allocator's own arenas they
  // would stay with the process after they are freed; mapped apart, they go back at once.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  r->subsystem_ = std::make_unique<RenderSubsystem>(*r);
  Runtime::AddSubsystem(r->subsystem_.get());
  current = r.get();
  return r;
}

Renderer::~Renderer() {
  if (!headless_) FirstFrameRasters::FinishForProcess();
  if (subsystem_) Runtime::RemoveSubsystem(subsystem_.get());
  drawer_.reset();  // textures before their renderer
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (offscreen_) SDL_FreeSurface(offscreen_);
  window_.reset();
  if (current == this) current = nullptr;
}

Renderer* Renderer::Current() {
  return current;
}

void Renderer::UpdateViewport() {
  if (headless_) {
    Letterbox(outputW_, outputH_);
    return;
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  // Sprites are rasterised at the size they are drawn: a new window size makes them anew.
  if ((w != outputW_ || h != outputH_) && drawer_) {
    drawer_->textures().Clear();
    drawer_->textures().SetBudgetBytes(TextureCache::BudgetFor(w, h));
  }
  outputW_ = w;
  outputH_ = h;
  Letterbox(w, h);
  // Mouse events come in points; on high-DPI screens a point is several drawable pixels.
  const Vec2 points = window_->pointSize();
  if (points.x > 0 && points.y > 0) {
    Input::SetMouseScale(static_cast<float>(w) / points.x, static_cast<float>(h) / points.y);
  }
}

void Renderer::HandleEvent(const SDL_Event& event) {
  if (headless_) return;
  if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET) {
    // Some back ends lose their textures; rasterise again as sprites are drawn.
    drawer_->textures().Clear();
    drawer_->text().Clear();
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      UpdateViewport();
      break;
    default:
      break;
  }
}

void Renderer::ToggleFullscreen() {
  if (!window_) return;
  window_->ToggleFullscreen();
  UpdateViewport();
}

void Renderer::DrawFrame() {
  if (headless_ || !drawer_) return;
  UpdateViewport();
  drawer_->SetWorldCovered(worldCovered);
  quietFrames_ = drawer_->Draw(Viewport::Current()) > 0 ? 0 : quietFrames_ + 1;
  if (Overlay()) Overlay()(*drawer_, Viewport::Current());
  // Once the menu has settled, what it may show next is made while the player chooses. Not with
  // a level open: what it would prepare is what the level has just made room from.
  // Asked for again now and then: what is made ahead and not asked for again is let go.
  const bool due = quietFrames_ >= kQuietFramesBeforePreparing &&
                   (quietFrames_ - kQuietFramesBeforePreparing) % kQuietFramesBetweenPreparing == 0;
  if (due && SceneManager::LoadedBuildIndices().size() <= 1) {
    PrepareSceneInBackground();
  }
}

void Renderer::Present() {
  if (headless_ || !sdl_) return;
  SDL_RenderPresent(sdl_);
  if (!presented_) {
    presented_ = true;
    FirstFrameRasters::FinishForProcess();
  }
}

bool Renderer::EnsureOffscreen() {
  if (drawer_) return true;
  offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, SDL_PIXELFORMAT_ARGB8888);
  sdl_ = offscreen_ ? SDL_CreateSoftwareRenderer(offscreen_) : nullptr;
  if (!sdl_) {
    Log::Error(std::string("The offscreen picture cannot be made: ") + SDL_GetError());
    if (offscreen_) SDL_FreeSurface(offscreen_);
    offscreen_ = nullptr;
    return false;
  }
  drawer_ = std::make_unique<FrameDrawer>(sdl_);
  drawer_->textures().SetBudgetBytes(TextureCache::BudgetFor(outputW_, outputH_));
  return true;
}

bool Renderer::Screenshot(const std::string& path) {
  if (headless_) {
    if (!EnsureOffscreen()) return false;
    Letterbox(outputW_, outputH_);
    drawer_->Draw(Viewport::Current());
    if (Overlay()) Overlay()(*drawer_, Viewport::Current());
    return SaveSurfacePng(offscreen_, path);
  }
  // The back buffer after a present is undefined: draw the frame again, read it, do not show it.
  DrawFrame();
  return SaveRendererPng(sdl_, outputW_, outputH_, path);
}

void Renderer::Prewarm(std::span<const PrewarmItem> items) {
  if (!drawer_) return;
  const float ppu = PixelsPerUnit();
  drawer_->textures().BeginBatch();
  for (const PrewarmItem& item : items) {
    const SpriteId id = SpriteAssets::Intern(item.sprite);
    const Vec2 size = SpriteRenderer::ResolveSize(item.worldSize, id) * ppu;
    const Trim* trim = nullptr;  // as the world pass asks for an unturned sprite
    drawer_->textures().Get(id, size, trim);
  }
  drawer_->textures().EndBatch();
}

template <class Ask>
void Renderer::ForEachSceneSprite(float ppu, Ask ask) {
  GameObject::ForEach([&](GameObject& o) {
    const Vec3 s = o.transform().lossyScale();
    const Vec2 scale{std::fabs(s.x) * ppu, std::fabs(s.y) * ppu};
    const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
    const Vec2 size = sprite ? sprite->size() : Vec2{};
    // As the world pass asks for them: trimmable when drawn unturned.
    const bool turned = o.transform().rotation() != 0 || s.x < 0 || s.y < 0 || (sprite && sprite->flipX());
    auto asking = [&](SpriteId id) {
      const Vec2 world = SpriteRenderer::ResolveSize(size, id);
      ask(id, Vec2{world.x * scale.x, world.y * scale.y}, !turned);
    };
    if (sprite && sprite->sprite().valid()) asking(sprite->sprite());
    if (const Animator* animator = o.GetComponent<Animator>()) {
      for (int i = 0; i < animator->stateCount(); ++i) {
        for (SpriteId frame : animator->frames(i)) asking(frame);
      }
    }
    if (const ParticleSystem* p = o.GetComponent<ParticleSystem>(); p && p->sprite().valid()) {
      const Vec2 n = SpriteAssets::NaturalSize(p->sprite());
      const float w = std::max(p->startSize, p->endSize) * ppu;
      ask(p->sprite(), Vec2{w, w * n.y / n.x}, false);
    }
  });
}

void Renderer::PrewarmScene() {
  if (!drawer_) return;
  TextureCache& textures = drawer_->textures();
  textures.BeginBatch();
  ForEachSceneSprite(PixelsPerUnit(), [&](SpriteId id, Vec2 px, bool trimmable) {
    const Trim* trim = nullptr;
    if (trimmable) {
      textures.Get(id, px, trim);
    } else {
      textures.Get(id, px);
    }
  });
  textures.EndBatch();
}

void Renderer::PrepareSceneInBackground() {
  if (!drawer_) return;
  TextureCache& textures = drawer_->textures();
  ForEachSceneSprite(PixelsPerUnit(),
                     [&](SpriteId id, Vec2 px, bool trimmable) { textures.Prepare(id, px, trimmable); });
}

}  // namespace engine
