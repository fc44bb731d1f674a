#pragma once
// The game's SDL window: resizable, high-DPI aware, with a desktop-fullscreen toggle. Starts SDL's
// video subsystem for as long as it lives.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RendererOptions.h"

struct SDL_Window;

namespace engine {

class Window {
 public:
  // Null (and one error line) when no window can be opened.
  static std::unique_ptr<Window> Open(const RendererOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  bool fullscreen() const;
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  // Window size in points (what mouse events use).
  Vec2 pointSize() const;

 private:
  explicit Window(SDL_Window* window) : window_(window) {}
  SDL_Window* window_;
};

}  // namespace engine
