/*
 * Saves SDL pixels as PNG files. A surface goes straight to SDL_image, while a renderer's output
 * is first copied into a temporary surface that then takes the same path. Each failure logs an
 * error and comes back as false.
 */
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path) {
  if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("The screenshot " + path + " cannot be written: " + IMG_GetError());
    return false;
  }
  return true;
}

bool SaveRendererPng(SDL_Renderer* renderer, int width, int height, const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error(std::string("The screenshot cannot be taken: ") + SDL_GetError());
    return false;
  }
  // SDL_RenderReadPixels reads the viewport only: reset it to read the whole window.
  SDL_RenderSetViewport(renderer, nullptr);
  bool ok =
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  if (!ok) Log::Error(std::string("The window's pixels cannot be read: ") + SDL_GetError());
  // A failed read skips the save, so unread pixels never reach a file; the surface is freed either
  // way.
  ok = ok && SaveSurfacePng(surface, path);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
