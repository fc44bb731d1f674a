#pragma once
// One whole picture into an SDL renderer: black bars, the camera's background in the field, the
// world (sprites, then particles), then the UI canvases. Owns the texture and text caches that
// belong to that SDL renderer.
#include <cstddef>

#include "engine/core/Viewport.h"
#include "engine/render/SdlUiPainter.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldPass.h"

struct SDL_Renderer;

namespace engine {

class FrameDrawer {
 public:
  // `renderer` is not owned and must outlive the drawer.
  explicit FrameDrawer(SDL_Renderer* renderer);

  // Draws with `view` (window size, field and camera centre). Leaves the renderer's viewport and
  // clip reset, so the whole output can be read back.
  // Says how many new textures the frame needed.
  std::size_t Draw(const Viewport& view);
  // The UI covers the whole field with opaque pixels (the loading backdrop): what the world still
  // lacks is made in the background for when the cover goes, not for a frame that hides it.
  void SetWorldCovered(bool covered) { worldCovered_ = covered; }

  SDL_Renderer* sdl() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  TextCache& text() { return text_; }
  const WorldPass& world() const { return world_; }

 private:
  void DrawOnce();

  SDL_Renderer* renderer_;
  TextureCache textures_;
  TextCache text_;
  WorldPass world_;
  Viewport view_;  // the painter reads the frame's view from here
  bool worldCovered_ = false;
  SdlUiPainter painter_;
};

}  // namespace engine
