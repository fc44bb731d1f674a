#pragma once
// Text drawn with SDL_ttf into textures, white (tinted when drawn), one texture per (text, pixel size,
// weight, wrap width, alignment), least recently used ones dropped past a count. Text that does not
// change from frame to frame is rendered once. Bound to one SDL renderer.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/FontLocator.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextRequest {
  std::string_view text;
  int pixelSize = 24;
  bool bold = false;
  int wrapWidth = 0;                  // pixels; 0: one line per newline, no wrapping
  TextAlign align = TextAlign::Left;  // of the lines against each other
};

struct RenderedText {
  SDL_Texture* texture = nullptr;  // null: nothing to draw (empty text or no font)
  int width = 0, height = 0;
};

class TextCache {
 public:
  static constexpr std::size_t kDefaultMaxEntries = 256;

  // `renderer` is not owned and must outlive the cache. Fonts default to the game's (fontconfig).
  explicit TextCache(SDL_Renderer* renderer, std::size_t maxEntries = kDefaultMaxEntries);
  TextCache(SDL_Renderer* renderer, FontFiles fonts, std::size_t maxEntries = kDefaultMaxEntries);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Owned by the cache: valid until the next Get or Clear. Without a font file, logs one error line
  // naming the package to install and returns nothing for every call.
  RenderedText Get(const TextRequest& request);
  // Size of the text as Get would draw it, without rendering it.
  RenderedText Measure(const TextRequest& request);
  // Height of one line at that size (0 without a font).
  int LineHeight(int pixelSize, bool bold);
  void Clear();

  bool hasFont() const { return !fonts_.regular.empty(); }
  std::size_t rendered() const { return rendered_; }  // textures made since creation
  std::size_t entries() const { return lru_.size(); }

 private:
  struct Entry {
    std::uint64_t hash;
    std::string text;
    int pixelSize;
    bool bold;
    int wrapWidth;
    TextAlign align;
    RenderedText result;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  RenderedText Render(const TextRequest& request, bool measureOnly);

  SDL_Renderer* renderer_;
  FontFiles fonts_;
  std::size_t maxEntries_;
  bool ttfStarted_ = false;
  bool reportedMissing_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fontsBySize_;
  std::list<Entry> lru_;
  std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index_;
  std::size_t rendered_ = 0;
};

}  // namespace engine
