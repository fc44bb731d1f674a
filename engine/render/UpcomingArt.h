#pragma once
// Art a scene will draw once it opens, described before its objects exist, so that its rasters can
// be made in the background while the scene before it is up (a level's art while the menu is).
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Viewport.h"

namespace engine {

class GameObject;
class TextureCache;

struct ArtRequest {
  std::string sprite;
  Vec2 size{};       // world units, as a SpriteRenderer's size (zero sides from the SVG)
  Vec2 scale{1, 1};  // the object's lossy scale
  bool unturned = true;
  bool turned = false;  // also drawn turned or mirrored (the whole raster, never trimmed)
  // Its y scale grows as it is drawn, up to this (0: it does not): the bucket rasters such a draw
  // borrows are prepared instead of exact ones.
  float growsToScaleY = 0;
  // A particle sprite: drawn at every whole-pixel width from `size.x` to `size.y` world units.
  bool particle = false;
  // An image of the UI: `size` in canvas pixels, the sprite fitted into it at its own aspect.
  bool uiFitted = false;
};

// Queues the rasters of `art` as drawn in `view` to be made in the background (TextureCache::Prepare).
void PrepareArt(TextureCache& textures, const Viewport& view, std::span<const ArtRequest> art);
// The same for every image of the UI under `root`, shown or not, at the size it is drawn in `view`.
void PrepareUiArt(TextureCache& textures, const Viewport& view, const GameObject& root);
// The window's texture cache; null headless, where nothing is drawn ahead.
TextureCache* WindowTextures();

}  // namespace engine
