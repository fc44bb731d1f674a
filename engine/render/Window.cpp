/*
 * Opens the game's window, keeps its size and place within the displays, and switches it in and
 * out of fullscreen. Open starts SDL's video subsystem, settles the geometry and hands the SDL
 * window to a Window, whose destructor gives both back. SetFullscreen takes one of two paths:
 * SDL's desktop fullscreen under a window manager, or moving and sizing the window by hand without
 * one. The second path keeps its own flag and return rectangle, which fullscreen() and
 * windowedGeometry() consult because SDL's flags do not show that state.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/StartupTimeline.h"
#include "engine/render/WindowManager.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const RendererOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("The video system cannot start: ") + SDL_GetError());
    return nullptr;
  }
  StartupTimeline::Mark("video started");
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int w = options.width > 0 ? options.width : 1280;
  int h = options.height > 0 ? options.height : 720;
  // Must come before the place is tested below, as the window's middle depends on the clamped
  // size.
  FitToDisplays(w, h);
  // A remembered place is used only while some display still shows the window's middle.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.x && options.y && OnSomeDisplay({*options.x, *options.y, w, h})) x = *options.x, y = *options.y;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!window) {
    Log::Error(std::string("The window cannot be opened: ") + SDL_GetError());
    // No Window exists yet whose destructor would balance the subsystem's start, so it is undone
    // by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  StartupTimeline::Mark("window created");
  SDL_SetWindowMinimumSize(window, 320, 180);
  std::unique_ptr<Window> result(new Window(window));
  // Opened as a window first: without a window manager a fullscreen window is sized by hand.
  if (options.fullscreen) result->SetFullscreen(true);
  return result;
}

Window::~Window() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::fullscreen() const {
  // The desktop flag is made of several bits, one shared with SDL's exclusive fullscreen, hence
  // the comparison with the whole mask.
  return bareFullscreen_ ||
         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetFullscreen(bool fullscreen) {
  // Also protects windowed_: entering bare fullscreen twice would save the display's bounds as the
  // place to go back to.
  if (fullscreen == this->fullscreen()) return;
  if (!HasWindowManager(window_)) {
    SetBareFullscreen(fullscreen);
    return;
  }
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("Fullscreen cannot be switched: ") + SDL_GetError());
  }
}

// Without a window manager nobody acts on a fullscreen request: the window itself goes borderless
// over its display, and back to where it was.
void Window::SetBareFullscreen(bool fullscreen) {
  if (fullscreen) {
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds{};
    // A negative index means SDL could not name the display, and the first one is taken. On
    // failure nothing has been changed yet, so the window stays as it was.
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
      Log::Error(std::string("Fullscreen cannot be switched: ") + SDL_GetError());
      return;
    }
    // Saved before the border, place and size change, since these are what leaving fullscreen
    // restores.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    bareFullscreen_ = true;
    return;
  }
  bareFullscreen_ = false;
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

// A remembered size never exceeds the largest display: beyond it the window is unusable and slow.
void Window::FitToDisplays(int& width, int& height) {
  int widest = 0, tallest = 0;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    widest = std::max(widest, bounds.w);
    tallest = std::max(tallest, bounds.h);
  }
  // Zero means no display gave its bounds, and the size is left alone. Width and height are
  // limited separately: displays of 2560x1440 and 1200x1920 together allow 2560x1920.
  if (widest > 0) width = std::min(width, widest);
  if (tallest > 0) height = std::min(height, tallest);
}

bool Window::OnSomeDisplay(const SDL_Rect& rect) {
  // With x = 1800 and w = 1280 the middle is at 2440, off a lone 1920-wide display at 0, so Open
  // centres the window instead.
  const SDL_Point middle{rect.x + rect.w / 2, rect.y + rect.h / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return true;
  }
  return false;
}

Window::Geometry Window::windowedGeometry() const {
  // SDL would report the display-filling rectangle here, so the saved one is answered.
  if (bareFullscreen_) return {windowed_.x, windowed_.y, windowed_.w, windowed_.h};
  Geometry g;
  SDL_GetWindowPosition(window_, &g.x, &g.y);
  SDL_GetWindowSize(window_, &g.width, &g.height);
  return g;
}

Vec2 Window::pointSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
