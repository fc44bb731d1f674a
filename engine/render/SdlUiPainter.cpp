/*
 * Turns canvas-space images, text and rects into SDL draw calls. Each draw maps its rect to window
 * pixels through the viewport, returns early when its colour is fully transparent, and sets the
 * colour state again, because cached textures keep the modulation of their last use. Images take
 * either a plain copy, a cut copy for horizontal fills or a triangle fan for radial ones. Text
 * first settles on a pixel size, remembered per widget key, and is then fetched at that size and
 * placed by its alignment.
 */
#include "engine/render/SdlUiPainter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Fnv1a.h"
#include "engine/render/BlitLog.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/PixelSnap.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureAlpha.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Remembered sizes are not dropped one by one: once this many are held, the whole map is emptied
// and later draws measure again.
constexpr std::size_t kMaxFits = 512;

SDL_Color Bytes(Color c) {
  return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

void SetDrawColor(SDL_Renderer* r, Color c) {
  const SDL_Color b = Bytes(c);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, b.r, b.g, b.b, b.a);
}

TextAlign AlignOf(HAlign h) {
  switch (h) {
    case HAlign::Left:
      return TextAlign::Left;
    case HAlign::Right:
      return TextAlign::Right;
    case HAlign::Centre:
      break;
  }
  return TextAlign::Center;
}

}  // namespace

SdlUiPainter::SdlUiPainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& text,
                           const Viewport& view)
    : renderer_(renderer), textures_(textures), text_(text), view_(view) {}

// The position goes through the full canvas mapping, but width and height are only scaled: at a
// canvas scale of 0.5, a rect 100 wide covers 50 pixels wherever it lies.
RectF SdlUiPainter::ToWindow(RectF c) const {
  const Vec2 p = view_.CanvasToWindow({c.x, c.y});
  const float s = view_.canvasScale();
  return {p.x, p.y, c.w * s, c.h * s};
}

void SdlUiPainter::DrawImage(std::string_view sprite, RectF canvasRect, Color tint, const ImageFill& fill,
                             bool preserveAspect) {
  if (tint.a <= 0) return;
  RectF r = ToWindow(canvasRect);
  if (r.w <= 0 || r.h <= 0) return;
  // The fill amount counts only for Filled images; other types are drawn whole whatever amount
  // they carry.
  const float amount = fill.type == ImageType::Filled ? std::clamp(fill.amount, 0.f, 1.f) : 1.f;
  if (amount <= 0) return;

  if (sprite.empty()) {
    SetDrawColor(renderer_, tint);
    // A horizontal fill narrows the rect from the right: 200 pixels at 0.25 become 50. For a
    // radial fill the rect keeps its full width and is used only when the fill is complete.
    const SDL_FRect rect{r.x, r.y, r.w * (fill.method == FillMethod::Horizontal ? amount : 1), r.h};
    if (amount >= 1 || fill.method == FillMethod::Horizontal) {
      SDL_RenderFillRectF(renderer_, &rect);
    } else {
      DrawRadial(nullptr, r, tint, amount);
    }
    return;
  }
  // Looked up per call: the UI hands over paths. Allocates only the first time a path is seen.
  const SpriteId id = SpriteAssets::Intern(sprite);
  // The smaller of the two ratios makes the image fit both ways, and the space left over is split
  // evenly. A 200 x 100 image in a 300 x 300 rect gets a scale of 1.5, so it is drawn 300 x 150,
  // 75 pixels down.
  if (preserveAspect) {
    const Vec2 n = SpriteAssets::NaturalSize(id);
    const float scale = std::min(r.w / n.x, r.h / n.y);
    const float w = n.x * scale, h = n.y * scale;
    r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  }
  // Drawn whole, an image takes the raster a world sprite of its size has, trimmed or not (the
  // level select's backdrop is the level's scenery).
  const Trim* trim = nullptr;
  // Partial fills ask without a trim, since both ways of drawing them take fractions of the
  // texture as fractions of the whole rect.
  SDL_Texture* texture = amount >= 1 ? textures_.Get(id, {r.w, r.h}, trim) : textures_.Get(id, {r.w, r.h});
  if (!texture) return;
  const SDL_Color c = Bytes(tint);
  if (amount < 1 && fill.method == FillMethod::Radial360) {
    DrawRadial(texture, r, tint, amount);
    return;
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SetTextureAlpha(texture, c.a);
  if (amount >= 1) {
    const SDL_FRect dst = PixelSnapped(texture, {r.x, r.y, r.w, r.h}, trim);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    BlitLog::Note(texture, dst.x, dst.y, dst.w, dst.h);
    return;
  }
  // Horizontal fill: the left part of the image, not squeezed.
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // The source is cut in texture pixels and the destination in window pixels, as the two sizes may
  // differ. A texture 256 wide at 0.3 gives 77 columns; at least one is kept, so a tiny amount
  // still has something to copy.
  const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * amount))), th};
  const SDL_FRect dst{r.x, r.y, r.w * amount, r.h};
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
  BlitLog::Note(texture, dst.x, dst.y, dst.w, dst.h);
}

void SdlUiPainter::DrawRadial(SDL_Texture* texture, RectF r, Color tint, float amount) {
  // A fan from the centre, clockwise from twelve o'clock, with the rect's corners as extra points so
  // the edge follows the rect exactly.
  constexpr int kSteps = 48;
  // Room for the 49 step angles (0 to kSteps inclusive) and up to four corners.
  std::array<float, kSteps + 6> angles{};
  int n = 0;
  const float end = amount * 360.f;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = end * static_cast<float>(i) / kSteps;
    angles[static_cast<size_t>(n++)] = a;
  }
  // Measured from twelve o'clock, hence width before height: 45 degrees for a square, about 63.4
  // for a 200 x 100 rect. The other corners follow by symmetry, and only those inside the sweep
  // are added.
  const float cornerA = std::atan2(r.w, r.h) / kDegToRad;  // angle of the top right corner
  for (float corner : {cornerA, 180 - cornerA, 180 + cornerA, 360 - cornerA}) {
    if (corner < end) angles[static_cast<size_t>(n++)] = corner;
  }
  // The corners were appended after the steps, and the slices below join neighbouring angles, so
  // they must be in order.
  std::sort(angles.begin(), angles.begin() + n);

  const SDL_Color c = Bytes(tint);
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  auto vertex = [&](float x, float y) {
    // SDL rejects the whole batch for a coordinate a rounding error outside 0..1.
    return SDL_Vertex{
        {x, y}, c, {std::clamp((x - r.x) / r.w, 0.f, 1.f), std::clamp((y - r.y) / r.h, 0.f, 1.f)}};
  };
  // Finds where a ray from the centre leaves the rect: the nearer of its crossings with the
  // vertical and horizontal sides. A ray parallel to a pair of sides gets a huge distance, so the
  // other pair decides; at 0 degrees that is the middle of the top edge. The cosine is negated
  // because window y grows downwards.
  auto edge = [&](float degrees) {
    const float dx = std::sin(degrees * kDegToRad), dy = -std::cos(degrees * kDegToRad);
    const float tx = std::fabs(dx) > 1e-6f ? (r.w / 2) / std::fabs(dx) : 1e9f;
    const float ty = std::fabs(dy) > 1e-6f ? (r.h / 2) / std::fabs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return vertex(cx + dx * t, cy + dy * t);
  };
  std::array<SDL_Vertex, (kSteps + 6) * 3> tris{};
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    // A corner can coincide with a step, as 45 degrees does in a full turn of a square (7.5 per
    // step); the empty slice is left out.
    if (angles[static_cast<size_t>(i + 1)] - angles[static_cast<size_t>(i)] < 1e-4f) continue;
    tris[static_cast<size_t>(count++)] = vertex(cx, cy);
    tris[static_cast<size_t>(count++)] = edge(angles[static_cast<size_t>(i)]);
    tris[static_cast<size_t>(count++)] = edge(angles[static_cast<size_t>(i + 1)]);
  }
  // Vertex colours carry the tint; the texture's own modulation stays neutral.
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);  // the vertices may fade it
  }
  SDL_RenderGeometry(renderer_, texture, tris.data(), count, nullptr, 0);
  if (texture) BlitLog::Note(texture, r.x, r.y, r.w, r.h);
}

// Without autoShrink the scaled font size is used as it is. Otherwise the text is measured at
// falling sizes until width and height both fit or the minimum is reached, where it may still
// overflow.
int SdlUiPainter::FittingSize(std::string_view text, RectF r, const TextStyle& style) {
  const float scale = view_.canvasScale();
  const int wanted = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
  if (!style.autoShrink) return wanted;
  // The text's hash is mixed in so that a changed text is measured again even if the widget's
  // revision stays the same.
  const std::uint32_t revision = style.revision ^ static_cast<std::uint32_t>(Fnv1a(text));
  if (style.key) {
    if (auto it = fits_.find(style.key);
        it != fits_.end() && it->second.revision == revision && it->second.w == r.w && it->second.h == r.h) {
      return it->second.pixelSize;
    }
  }
  const int smallest = std::max(1, static_cast<int>(std::lround(style.minFontSize * scale)));
  int size = wanted;
  const int wrapWidth = style.wrap ? static_cast<int>(r.w) : 0;
  while (size > smallest) {
    const RenderedText m = text_.Measure({text, size, style.bold, wrapWidth, AlignOf(style.hAlign)});
    if (static_cast<float>(m.width) <= r.w && static_cast<float>(m.height) <= r.h) break;
    // Steps of a sixteenth save measurements on large text: 64, 60, 57, 54. Below 32 pixels the
    // size drops by one at a time, and it never passes the minimum.
    size = std::max(smallest, size - std::max(1, size / 16));
  }
  if (style.key) {
    if (fits_.size() >= kMaxFits) fits_.clear();
    fits_[style.key] = Fit{revision, r.w, r.h, size};
  }
  return size;
}

void SdlUiPainter::DrawText(std::string_view text, RectF canvasRect, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0) return;
  const RectF r = ToWindow(canvasRect);
  const int size = FittingSize(text, r, style);
  const int wrapWidth = style.wrap ? std::max(1, static_cast<int>(r.w)) : 0;
  const RenderedText t = text_.Get({text, size, style.bold, wrapWidth, AlignOf(style.hAlign)});
  if (!t.texture) return;
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  float x = r.x, y = r.y;
  // Text larger than the rect makes the spare space negative, so centred text sticks out equally
  // on both sides: 260 pixels in a 200 wide rect start 30 to its left.
  if (style.hAlign == HAlign::Centre) x = r.x + (r.w - w) / 2;
  if (style.hAlign == HAlign::Right) x = r.x + r.w - w;
  if (style.vAlign == VAlign::Middle) y = r.y + (r.h - h) / 2;
  if (style.vAlign == VAlign::Bottom) y = r.y + r.h - h;
  const SDL_Color c = Bytes(style.color);
  SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t.texture, c.a);
  // Whole pixels: text rendered at its own size stays sharp.
  const SDL_FRect dst{std::round(x), std::round(y), w, h};
  SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
  BlitLog::Note(t.texture, dst.x, dst.y, dst.w, dst.h);
}

void SdlUiPainter::DrawRect(RectF canvasRect, Color color, bool filled, float thickness) {
  if (color.a <= 0) return;
  const RectF r = ToWindow(canvasRect);
  SetDrawColor(renderer_, color);
  if (filled) {
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  // The outline lies inside the rect.
  const float t = std::clamp(thickness * view_.canvasScale(), 1.f, std::min(r.w, r.h) / 2);
  // The left and right sides stop short of the top and bottom ones, so a translucent colour is not
  // blended twice at the corners. With t = 2, a rect 50 high has sides 46 high.
  const SDL_FRect sides[4] = {{r.x, r.y, r.w, t},
                              {r.x, r.y + r.h - t, r.w, t},
                              {r.x, r.y + t, t, r.h - 2 * t},
                              {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
  SDL_RenderFillRectsF(renderer_, sides, 4);
}

}  // namespace engine
