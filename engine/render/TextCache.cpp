/*
 * Turns text requests into white textures and keeps the recently used ones. Get looks a request up
 * by hash; on a miss Render wraps the text, draws its lines on one canvas and makes that a
 * texture. lru_ holds the entries, latest use first, and index_ maps a hash to its list node, so
 * the two must change together. Measure takes the same path through Render but stops before
 * drawing.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

constexpr std::size_t kMaxOpenFonts = 24;

// The hash of the text seeds the hash of the other fields. Different requests can still share a
// value, so Get compares the fields themselves as well.
std::uint64_t HashOf(const TextRequest& r) {
  const int fields[] = {r.pixelSize, r.bold ? 1 : 0, r.wrapWidth, static_cast<int>(r.align)};
  return Fnv1a(fields, sizeof fields, Fnv1a(r.text));
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::size_t maxEntries)
    : TextCache(renderer, FindGameFonts(), maxEntries) {}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, std::size_t maxEntries)
    : renderer_(renderer), fonts_(std::move(fonts)), maxEntries_(std::max<std::size_t>(maxEntries, 1)) {
  if (fonts_.bold.empty()) fonts_.bold = fonts_.regular;
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  Clear();
  for (auto& [key, font] : fontsBySize_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

void TextCache::Clear() {
  for (Entry& e : lru_) SDL_DestroyTexture(e.result.texture);
  lru_.clear();
  index_.clear();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  if (!ttfStarted_ || fonts_.regular.empty()) {
    if (!reportedMissing_) {
      reportedMissing_ = true;
      Log::Error(
          "Text is not drawn: the font DejaVu Sans was not found (install the package fonts-dejavu-core)");
    }
    return nullptr;
  }
  pixelSize = std::clamp(pixelSize, 1, 1000);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fontsBySize_.find(key); it != fontsBySize_.end()) return it->second;
  // A font returned earlier may be closed here by a later call for another size, so callers use
  // the pointer at once and do not store it.
  if (fontsBySize_.size() >= kMaxOpenFonts) {
    for (auto& [k, font] : fontsBySize_) TTF_CloseFont(font);
    fontsBySize_.clear();
  }
  const std::string& file = bold ? fonts_.bold : fonts_.regular;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  // The failing file may be the bold one; clearing the regular path still stops rendering in both
  // weights, because the check at the top of Font looks only at that path.
  if (!font) {
    Log::Error("The font " + file + " cannot be opened: " + TTF_GetError());
    fonts_.regular.clear();  // report once, then draw no text
    reportedMissing_ = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fontsBySize_.emplace(key, font);
  return font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : 0;
}

RenderedText TextCache::Measure(const TextRequest& request) {
  if (request.text.empty()) return {};
  return Render(request, true);
}

RenderedText TextCache::Get(const TextRequest& request) {
  if (request.text.empty()) return {};  // SDL_ttf cannot render an empty string
  const std::uint64_t hash = HashOf(request);
  if (auto it = index_.find(hash); it != index_.end()) {
    const Entry& e = *it->second;
    if (e.text == request.text && e.pixelSize == request.pixelSize && e.bold == request.bold &&
        e.wrapWidth == request.wrapWidth && e.align == request.align) {
      // splice moves the node without invalidating iterators, so the one held in index_ stays
      // right.
      lru_.splice(lru_.begin(), lru_, it->second);
      return e.result;
    }
    SDL_DestroyTexture(e.result.texture);  // a hash collision: the newer text takes the slot
    lru_.erase(it->second);
    index_.erase(it);
  }
  const RenderedText result = Render(request, false);
  // A failed render is not cached, so the next Get tries again.
  if (!result.texture) return result;
  lru_.push_front(Entry{hash, std::string(request.text), request.pixelSize, request.bold, request.wrapWidth,
                        request.align, result});
  index_.emplace(hash, lru_.begin());
  ++rendered_;
  // The new entry is at the front and maxEntries_ is at least 1, so the texture about to be
  // returned is not the one dropped.
  while (lru_.size() > maxEntries_) {
    SDL_DestroyTexture(lru_.back().result.texture);
    index_.erase(lru_.back().hash);
    lru_.pop_back();
  }
  return result;
}

RenderedText TextCache::Render(const TextRequest& request, bool measureOnly) {
  TTF_Font* font = Font(request.pixelSize, request.bold);
  if (!font) return {};
  std::string scratch;
  // SDL_ttf takes terminated strings, while the lines are views into the request. Each call
  // overwrites scratch, so a pointer is good only until the next one.
  auto cstr = [&](std::string_view s) -> const char* {
    scratch.assign(s);
    return scratch.c_str();
  };
  const MeasureText measure = [&](std::string_view s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(font, cstr(s), &w, &h);
    return w;
  };
  const std::vector<std::string_view> lines = WrapText(request.text, request.wrapWidth, measure);
  std::vector<int> widths;
  widths.reserve(lines.size());
  // Text of nothing but newlines measures 0 wide, and a texture cannot have a zero side.
  int width = 1;
  for (std::string_view line : lines) {
    widths.push_back(measure(line));
    width = std::max(width, widths.back());
  }
  const int lineSkip = TTF_FontLineSkip(font);
  const int height = std::max(1, lineSkip * static_cast<int>(lines.size()));
  if (measureOnly) return {nullptr, width, height};

  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return {};
  // Transparent white, not black: linear filtering at the glyph edges would otherwise mix in dark
  // pixels.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, cstr(lines[i]), SDL_Color{255, 255, 255, 255});
    if (!glyphs) continue;
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);  // copy coverage as alpha
    int x = 0;
    // On a canvas 200 wide, a line of 150 starts at 25 when centred and at 50 when right-aligned.
    if (request.align == TextAlign::Center) x = (width - widths[i]) / 2;
    if (request.align == TextAlign::Right) x = width - widths[i];
    SDL_Rect at{x, static_cast<int>(i) * lineSkip, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, canvas, &at);
    SDL_FreeSurface(glyphs);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, canvas);
  SDL_FreeSurface(canvas);
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return {texture, width, height};
}

}  // namespace engine
