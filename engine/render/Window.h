#pragma once
// The game's SDL window: resizable, high-DPI aware, with a desktop-fullscreen toggle. Starts SDL's
// video subsystem for as long as it lives.
#include <SDL_rect.h>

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

  // Where the window sits and how big it is, in points; while fullscreen, the place it goes back to
  // only where the game knows it (the window manager keeps its own otherwise).
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Geometry windowedGeometry() const;

 private:
  explicit Window(SDL_Window* window) : window_(window) {}
  void SetBareFullscreen(bool fullscreen);
  static bool OnSomeDisplay(const SDL_Rect& rect);
  static void FitToDisplays(int& width, int& height);

  SDL_Window* window_;
  bool bareFullscreen_ = false;
  SDL_Rect windowed_{};
};

}  // namespace engine
