// The bare baselines of the windowed benchmarks: plain SDL doing what the game's window does, and
// nothing else. Opened and drawn with the same flags as the game's renderer.
//   bare_window first                 one cleared frame in a 1280 x 720 window, then out
//   bare_window quads FILE FRAMES     full screen at the display's size, FRAMES frames of the quads in FILE
//                                     (one "x y w h" a line), each from a texture of its own size
#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace {

// The game's start-up timeline (SPLITSHOT_STARTUP_TIMELINE), the same phases, to compare them.
void Mark(const char* phase) {
  static const char* origin = std::getenv("SPLITSHOT_STARTUP_TIMELINE");
  if (!origin) return;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  const long long now = static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  std::fprintf(stderr, "startup %8.2f %s\n", static_cast<double>(now - std::atoll(origin)) / 1e6, phase);
}

// As the game does: one byte on SPLITSHOT_FIRST_FRAME_FD once the first frame is presented.
void AnnounceFirstFrame() {
  static bool announced = false;
  const char* fd = std::getenv("SPLITSHOT_FIRST_FRAME_FD");
  if (announced) return;
  announced = true;
  Mark("first frame presented");
  if (!fd) return;
  const char byte = 1;
  if (write(std::atoi(fd), &byte, 1) != 1) std::fprintf(stderr, "bare_window: cannot announce\n");
}

SDL_Renderer* OpenRenderer(SDL_Window* window) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Texture* Disc(SDL_Renderer* renderer, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<Uint32*>(s->pixels);
  const float cx = static_cast<float>(w) / 2.f, cy = static_cast<float>(h) / 2.f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / cx,
                  dy = (static_cast<float>(y) + 0.5f - cy) / cy;
      const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * std::min(cx, cy), 0.f, 1.f);
      px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(edge * 255) << 24) | 0xE8283Au;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(s);
  return t;
}

int First() {
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  Mark("window created");
  SDL_Renderer* renderer = OpenRenderer(window);
  if (!renderer) return 1;
  Mark("renderer created");
  SDL_PumpEvents();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  Mark("frame drawn");
  SDL_RenderPresent(renderer);
  AnnounceFirstFrame();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return 0;
}

int Quads(const char* file, int frames) {
  std::vector<SDL_Rect> quads;
  std::ifstream in(file);
  for (SDL_Rect r; in >> r.x >> r.y >> r.w >> r.h;) quads.push_back(r);
  if (quads.empty()) return 1;
  // Made at the display's size, as the game's full-screen window is: a smaller window asked to go
  // full screen may keep its smaller drawable (no window manager), drawing less than the game does.
  SDL_DisplayMode display{};
  if (SDL_GetDesktopDisplayMode(0, &display) != 0) display = {0, 1280, 720, 0, nullptr};
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, display.w, display.h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!window) return 1;
  SDL_Renderer* renderer = OpenRenderer(window);
  if (!renderer) return 1;
  std::map<std::pair<int, int>, SDL_Texture*> textures;
  for (const SDL_Rect& q : quads) {
    SDL_Texture*& t = textures[{q.w, q.h}];
    if (!t) t = Disc(renderer, q.w, q.h);
  }
  for (int f = 0; f < frames; ++f) {
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const SDL_Rect& q : quads) SDL_RenderCopy(renderer, textures[{q.w, q.h}], nullptr, &q);
    SDL_RenderPresent(renderer);
    AnnounceFirstFrame();
  }
  for (auto& [size, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Mark("main");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  Mark("video started");
  int code = 2;
  if (argc == 2 && std::strcmp(argv[1], "first") == 0) code = First();
  if (argc == 4 && std::strcmp(argv[1], "quads") == 0) code = Quads(argv[2], std::atoi(argv[3]));
  SDL_Quit();
  return code;
}
