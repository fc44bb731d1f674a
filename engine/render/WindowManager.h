#pragma once
// Whether a window manager looks after the game's window. Without one (a bare X server, a kiosk), a
// desktop-fullscreen request is never carried out: nobody resizes the window, so the game has to.
struct SDL_Window;

namespace engine {

// True unless the window is on X11 and no window manager announces itself on the root window.
bool HasWindowManager(SDL_Window* window);

}  // namespace engine
