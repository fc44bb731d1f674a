#pragma once
// Reading a picture back from an SDL renderer and writing it as PNG.
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// The renderer's whole output (its viewport must be reset), as PNG. False and an error line on failure.
bool SaveRendererPng(SDL_Renderer* renderer, int width, int height, const std::string& path);
bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
