/*
 * Queues rasters in the TextureCache for art that is about to be drawn. PrepareArt takes a list of
 * requests and PrepareUiArt walks a tree of UI objects; both turn sizes into window pixels as the
 * drawing code does, since a raster made at another size would not match the later draw. No state
 * is kept here between calls.
 */
#include "engine/render/UpcomingArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Covers a particle whose width runs between the two values, in either order, with one exact
// raster per whole-pixel size.
void PrepareParticle(TextureCache& textures, SpriteId id, float fromPx, float toPx) {
  const Vec2 n = SpriteAssets::NaturalSize(id);
  const float aspect = n.y / n.x;
  const int first = std::max(1, static_cast<int>(std::floor(std::min(fromPx, toPx))));
  const int last = std::max(first, static_cast<int>(std::ceil(std::max(fromPx, toPx))));
  for (int w = first; w <= last; ++w) {
    // Every width that rounds to w, and so every height those give.
    const float wide = static_cast<float>(w);
    // The upper edge stays just under w + 0.5, which would round to the next width. For w = 10 and
    // aspect 2 this gives heights 19 to 21.
    const long low = std::lround((wide - 0.5f) * aspect), high = std::lround((wide + 0.499f) * aspect);
    for (long h = low; h <= high; ++h) textures.Prepare(id, {wide, static_cast<float>(h)}, false);
  }
}

// Steps the height a pixel at a time at constant width and queues a bucket only when the raster
// width changes, so neighbouring heights share one.
void PrepareGrowing(TextureCache& textures, SpriteId id, Vec2 fromPx, float toHeightPx) {
  int lastWidth = 0;
  const int first = static_cast<int>(std::floor(fromPx.y)), last = static_cast<int>(std::ceil(toHeightPx));
  for (int h = std::max(1, first); h <= last; ++h) {
    const Vec2 px{fromPx.x, static_cast<float>(h)};
    const int width = textures.RasterWidth(id, px);
    if (width == lastWidth) continue;
    lastWidth = width;
    textures.PrepareBucket(id, px);
  }
}

// As the painter fits an image that keeps its aspect into `px`.
Vec2 Fitted(SpriteId id, Vec2 px) {
  const Vec2 n = SpriteAssets::NaturalSize(id);
  // The smaller ratio keeps both sides inside: 100 x 50 into 200 x 200 gives min(2, 4) = 2, so 200
  // x 100.
  const float fit = std::min(px.x / n.x, px.y / n.y);
  return {n.x * fit, n.y * fit};
}

void PrepareUiTree(TextureCache& textures, const Viewport& view, const GameObject& o,
                   const ui_layout::Frame& frame) {
  const float s = view.canvasScale();
  for (const auto& c : o.components()) {
    const auto* image = dynamic_cast<const Image*>(c.get());
    if (!image || image->sprite.empty()) continue;
    const SpriteId id = SpriteAssets::Intern(image->sprite);
    const RectF r = frame.canvasRect();
    Vec2 px{r.w * s, r.h * s};
    // An empty rectangle skips only this image; the children are still visited below.
    if (px.x <= 0 || px.y <= 0) continue;
    if (image->preserveAspect) px = Fitted(id, px);
    // Drawn whole, the painter takes a raster that may be trimmed.
    const bool whole = image->type != ImageType::Filled || image->fillAmount() >= 1;
    textures.Prepare(id, px, whole);
  }
  for (const Transform* child : o.transform().children()) {
    const GameObject& next = child->gameObject();
    PrepareUiTree(textures, view, next, ui_layout::ChildFrame(frame, next));
  }
}

}  // namespace

void PrepareArt(TextureCache& textures, const Viewport& view, std::span<const ArtRequest> art) {
  const float ppu = view.fieldW / Viewport::kWorldWidth;
  for (const ArtRequest& a : art) {
    const SpriteId id = SpriteAssets::Intern(a.sprite);
    if (a.uiFitted) {
      textures.Prepare(id, Fitted(id, a.size * view.canvasScale()), true);
      continue;
    }
    // For a particle, size holds the two ends of its width range, not a width and a height.
    if (a.particle) {
      PrepareParticle(textures, id, a.size.x * ppu, a.size.y * ppu);
      continue;
    }
    const Vec2 world = SpriteRenderer::ResolveSize(a.size, id);
    // As the world pass sizes a draw.
    const Vec2 px{world.x * std::fabs(a.scale.x) * ppu, world.y * std::fabs(a.scale.y) * ppu};
    // Growing art gets bucket rasters only; the turned and unturned flags are not looked at.
    if (a.growsToScaleY > 0) {
      PrepareGrowing(textures, id, px, world.y * a.growsToScaleY * ppu);
      continue;
    }
    // Both flags may be set. A trimmed raster suits only unturned draws, so turned ones ask for
    // the whole.
    if (a.unturned) textures.Prepare(id, px, true);
    if (a.turned) textures.Prepare(id, px, false);
  }
}

void PrepareUiArt(TextureCache& textures, const Viewport& view, const GameObject& root) {
  PrepareUiTree(textures, view, root, ui_layout::FrameOf(root));
}

// Null without a renderer, when headless or before a drawer exists, so check it before use.
TextureCache* WindowTextures() {
  Renderer* renderer = Renderer::Current();
  if (!renderer || renderer->headless() || !renderer->drawer()) return nullptr;
  return &renderer->drawer()->textures();
}

}  // namespace engine
