#include "engine/render/FrameDrawer.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorBytes.h"
#include "engine/ui/UISystem.h"

namespace engine {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer)
    : renderer_(renderer),
      textures_(renderer),
      text_(renderer),
      painter_(renderer, textures_, text_, view_) {}

std::size_t FrameDrawer::Draw(const Viewport& view) {
  view_ = view;
  textures_.BeginFrame();
  // Sprites not rasterised yet are noted in a first pass and made together; only then is the
  // frame drawn whole. A frame with nothing new draws once.
  textures_.BeginBatch();
  DrawOnce();
  const std::size_t made = textures_.EndBatch();
  if (made > 0) DrawOnce();
  return made;
}

void FrameDrawer::DrawOnce() {
  const Camera* camera = Camera::main();
  if (camera) view_.cameraCenter = camera->transform().position().xy();

  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the letterbox bars
  SDL_RenderClear(renderer_);

  // Whole pixels for the field so the bars and the clip agree.
  const SDL_Rect field{
      static_cast<int>(std::lround(view_.fieldX)), static_cast<int>(std::lround(view_.fieldY)),
      static_cast<int>(std::lround(view_.fieldW)), static_cast<int>(std::lround(view_.fieldH))};
  const Color background = camera ? camera->backgroundColor : Camera::kDefaultBackground;
  SDL_SetRenderDrawColor(renderer_, ColorByte(background.r), ColorByte(background.g), ColorByte(background.b),
                         255);
  SDL_RenderFillRect(renderer_, &field);

  SDL_RenderSetClipRect(renderer_, &field);
  textures_.SetDeferring(worldCovered_);
  world_.Draw(renderer_, textures_, view_);
  textures_.SetDeferring(false);
  UISystem::Paint(painter_);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
