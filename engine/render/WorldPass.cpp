/*
 * Draws one frame of the world's sprites and particles. Draw refreshes the hierarchy order and the
 * interpolation, collects the live components into sorted lists, then draws the sprites followed
 * by the particle systems, so particles cover sprites whatever their sorting orders. Both kinds
 * are sized in window pixels, fetch a raster of that size from the TextureCache, tint it, snap it
 * to pixels and note the blit in BlitLog. The lists are members that are cleared and refilled,
 * which lets them keep their capacity between frames.
 */
#include "engine/render/WorldPass.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/physics/DrawInterpolation.h"
#include "engine/render/BlitLog.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelSnap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAlpha.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Last tie-breaker of the sort, for two components of the same kind on one object.
std::uint32_t IndexInObject(const Component& c) {
  const auto& all = c.gameObject().components();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].get() == &c) return static_cast<std::uint32_t>(i);
  }
  return 0;
}

template <class Items, class Source>
void Collect(Items& out, const Source& live, const HierarchyOrder& order) {
  out.clear();
  for (auto* c : live) {
    const std::uint32_t h = order.Of(c->gameObject());
    if (h == HierarchyOrder::kHidden) continue;
    int sorting;
    // The sorting order is a method on SpriteRenderer and a plain field on ParticleSystem, so the
    // branch has to be chosen at compile time.
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(c)>, SpriteRenderer>) {
      sorting = c->sortingOrder();
    } else {
      sorting = c->sortingOrder;
    }
    out.push_back({sorting, h, IndexInObject(*c), c});
  }
  // std::sort does not keep equal items in place; the three keys together leave no ties between
  // components, so overlapping sprites do not swap from frame to frame.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.hierarchy != b.hierarchy) return a.hierarchy < b.hierarchy;
    return a.componentIndex < b.componentIndex;
  });
}

// SDL keeps these values on the texture, so they are set before each copy; otherwise a sprite
// would take on the tint of the last one drawn with the same texture.
void Tint(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
  SetTextureAlpha(texture, ColorByte(c.a));
}

float PixelsPerUnit(const Viewport& view) {
  return view.fieldW / Viewport::kWorldWidth;
}

SDL_FPoint ToWindow(const Viewport& view, Vec2 world) {
  const Vec2 p = view.CanvasToWindow(view.WorldToCanvas(world));
  return {p.x, p.y};
}

}  // namespace

void WorldPass::Draw(SDL_Renderer* renderer, TextureCache& textures, const Viewport& view) {
  // The order and the interpolation come first: Collect reads the one and DrawSprite the other.
  order_.Rebuild();
  DrawInterpolation::Prepare();
  Collect(sprites_, SpriteRenderer::Live(), order_);
  Collect(particles_, ParticleSystem::Live(), order_);
  lastDrawn_.clear();
  for (const auto& item : sprites_) DrawSprite(renderer, textures, view, *item.component);
  for (const auto& item : particles_) DrawParticles(renderer, textures, view, *item.component);
}

void WorldPass::DrawSprite(SDL_Renderer* renderer, TextureCache& textures, const Viewport& view,
                           const SpriteRenderer& s) {
  if (!s.sprite().valid() || s.color().a <= 0) return;
  const Transform& t = s.transform();
  const Vec3 scale = t.lossyScale();
  const Vec2 size = s.ResolvedSize();
  const float ppu = PixelsPerUnit(view);
  // Sizes take the scale's magnitude; its sign becomes a flip further down.
  const float w = size.x * std::fabs(scale.x) * ppu;
  const float h = size.y * std::fabs(scale.y) * ppu;
  if (w < 0.01f || h < 0.01f) return;

  // Moving bodies between their last two steps, so that 50 Hz physics does not judder at 60 Hz.
  const SDL_FPoint at = ToWindow(view, DrawInterpolation::Position(t));
  const SDL_FPoint pivot{w / 2, s.pivot() == SpritePivot::BottomCenter ? h : h / 2};
  // Skip what lies wholly outside the field, whatever its rotation.
  const float reach = std::sqrt(w * w + h * h);
  // The whole diagonal is used, not half, because a bottom-centre pivot lies far from the top
  // corners. A 30x40 sprite has a reach of 50, while its top corners are about 43 from the pivot.
  if (at.x + reach < view.fieldX || at.x - reach > view.fieldX + view.fieldW || at.y + reach < view.fieldY ||
      at.y - reach > view.fieldY + view.fieldH) {
    return;
  }
  int flip = SDL_FLIP_NONE;
  // A flipped sprite on a negatively scaled object is mirrored twice, which cancels out.
  if (s.flipX() != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  const bool turned = flip != SDL_FLIP_NONE || t.rotation() != 0;
  // Only a plain copy may be trimmed: a turned one would sample past the trimmed edge.
  const Trim* trim = nullptr;
  SDL_Texture* texture = turned ? textures.Get(s.sprite(), {w, h}) : textures.Get(s.sprite(), {w, h}, trim);
  if (!texture) return;
  Tint(texture, s.color());
  const SDL_FRect dst = PixelSnapped(texture, {at.x - pivot.x, at.y - pivot.y, w, h}, trim);
  // The turning point is relative to dst's corner. Snapping may have moved that corner, so the
  // point is measured anew from dst instead of reusing pivot.
  if (turned) {
    // World rotation is counter-clockwise with y up; SDL turns clockwise with y down.
    const SDL_FPoint around{at.x - dst.x, at.y - dst.y};
    SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -t.rotation(), &around,
                      static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);  // the software renderer's Ex path always rotates
  }
  BlitLog::Note(texture, dst.x, dst.y, dst.w, dst.h, turned);
  // Reached after the early returns, so hidden, tiny, off-field and textureless sprites are not
  // listed.
  lastDrawn_.push_back(&s);
}

void WorldPass::DrawParticles(SDL_Renderer* renderer, TextureCache& textures, const Viewport& view,
                              const ParticleSystem& p) {
  if (p.particleCount() == 0 || !p.sprite().valid()) return;
  const float ppu = PixelsPerUnit(view);
  // A particle's size is its width, and the height follows the sprite's shape: a 200x100 sprite
  // has aspect 0.5, so a width of 8 pixels gives a height of 4.
  const Vec2 natural = SpriteAssets::NaturalSize(p.sprite());
  const float aspect = natural.y / natural.x;
  // Drops the whole system when both ends of its size range are too small to see; the loop still
  // tests each particle.
  const float largest = std::max(p.startSize, p.endSize) * ppu;
  if (largest < 0.01f) return;
  for (const Particle& particle : p.particles()) {
    const float w = p.SizeAt(particle) * ppu;
    if (w < 0.01f) continue;
    const float h = w * aspect;
    // A raster per whole-pixel size, so each particle is an unscaled blit once its size was seen.
    SDL_Texture* texture = textures.Get(p.sprite(), {w, h});
    if (!texture) continue;
    const SDL_FPoint at = ToWindow(view, particle.position);
    Tint(texture, p.ColorAt(particle));
    const SDL_FRect dst = PixelSnapped(texture, {at.x - w / 2, at.y - h / 2, w, h});
    SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    BlitLog::Note(texture, dst.x, dst.y, dst.w, dst.h);
  }
}

}  // namespace engine
