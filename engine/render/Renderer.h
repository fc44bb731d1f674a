#pragma once
// Draws the game. Windowed: an SDL window with an accelerated, vsynced renderer (software when
// none), redrawn at the end of every frame by its RenderSubsystem. Headless: no window and nothing
// drawn per frame; Viewport::Current() stays at the fixed size, and a screenshot draws one frame
// offscreen with SDL's software renderer.
//
// One Renderer at a time; it keeps Viewport::Current() in line with what it draws into.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Viewport.h"
#include "engine/render/RendererOptions.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class FrameDrawer;
class RenderSubsystem;
class Window;

struct PrewarmItem {
  std::string_view sprite;
  Vec2 worldSize{};  // as a SpriteRenderer's size: zero sides from the SVG
};

class Renderer {
 public:
  static constexpr int kHeadlessWidth = 1920, kHeadlessHeight = 1080;

  // Null (with an error line) when a window was asked for and cannot be opened. Windowed, it adds
  // its RenderSubsystem to the Runtime until destroyed.
  static std::unique_ptr<Renderer> Create(const RendererOptions& options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer alive now, or null.
  static Renderer* Current();

  bool headless() const { return headless_; }
  Window* window() const { return window_.get(); }
  // Drawable pixels of the window, or the headless picture size.
  int outputWidth() const { return outputW_; }
  int outputHeight() const { return outputH_; }

  // Window size and display changes recompute the viewport; a lost render device empties the
  // caches. Other events are ignored.
  void HandleEvent(const SDL_Event& event);
  void ToggleFullscreen();
  // Reads the output size and letterboxes Viewport::Current() into it (the camera centre stays).
  void UpdateViewport();

  // Windowed: draws the world and the UI into the back buffer / shows it. Headless: nothing.
  void DrawFrame();
  void Present();
  // Writes what the game shows now as a PNG: windowed, the window's pixels; headless, one frame
  // drawn offscreen at the fixed size. False, with an error line, when it cannot.
  bool Screenshot(const std::string& path);

  // Rasterises sprites at the size they are drawn at now, so that the first frames of a level do
  // not. Headless there is nothing to warm until a screenshot is taken.
  void Prewarm(std::span<const PrewarmItem> items);
  // The same for every sprite in the scene, active or not: sprite renderers, their animators'
  // frames and particle sprites.
  void PrewarmScene();

  // Queues, to be made in the background, the raster of every sprite of the scene not drawn yet
  // (the other world's scenery), at the size it would be drawn now. A window does this by itself
  // once a lone scene (the menu) has drawn a second without needing anything new.
  void PrepareSceneInBackground();

  // Drawn over every picture, screenshots included (a replay's controls); empty for none.
  static void SetOverlay(std::function<void(FrameDrawer&, const Viewport&)> overlay);
  // Off: frames run without being drawn or shown (a replay playing fast shows one frame in several).
  static void SetDrawing(bool on);
  // The UI covers the whole field with opaque pixels: a window's frame need not make the world's
  // missing textures before it is shown (FrameDrawer::SetWorldCovered).
  static void SetWorldCovered(bool covered);
  // The drawing target's caches; null when headless before the first screenshot.
  FrameDrawer* drawer() const { return drawer_.get(); }

 private:
  Renderer() = default;
  bool EnsureOffscreen();
  // `world` as a SpriteRenderer of `size` on `o` asks for it: trimmable when drawn unturned.
  template <class Ask>
  static void ForEachSceneSprite(float pixelsPerUnit, Ask ask);

  static constexpr int kQuietFramesBeforePreparing = 60;
  static constexpr int kQuietFramesBetweenPreparing = 300;
  int quietFrames_ = 0;

  bool headless_ = true;
  bool presented_ = false;  // the first frame has been shown
  int outputW_ = kHeadlessWidth, outputH_ = kHeadlessHeight;
  std::unique_ptr<Window> window_;
  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* offscreen_ = nullptr;
  std::unique_ptr<FrameDrawer> drawer_;
  std::unique_ptr<RenderSubsystem> subsystem_;
};

}  // namespace engine
