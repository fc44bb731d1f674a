// svgcheck: rasterises the game's SVG art with the same loader the game uses
// (SDL_image's built-in SVG support) so broken or empty art is caught before
// it reaches the screen.
//
// Build:  g++ -std=c++17 -O2 svgcheck.cpp $(sdl2-config --cflags --libs) -lSDL2_image -o /tmp/svgcheck
//
// Usage:
//   svgcheck [-o DIR] FILE.svg...
//       Loads each file, writes DIR/<path_with_underscores>.png (default
//       /tmp/svgpng), and fails when a file does not load, is fully
//       transparent, uses markup the rasteriser drops, is over 20 KB, or
//       its width/height differ from its viewBox.
//   svgcheck --sheet OUT.png CELL COLS FILE.svg...
//       Contact sheet: each file scaled to fit a CELL x CELL box on a
//       checkerboard so transparent edges stay visible.
//   svgcheck --scene OUT.png W H FILE.svg@X,Y[,SCALE]...
//       Draws files in order onto a W x H canvas at pixel position X,Y
//       (top-left), optionally scaled; used to preview a composed world.

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reads the numeric value of attribute `name` on the root <svg> element.
bool rootAttr(const std::string& text, const std::string& name, std::string& out) {
  size_t svg = text.find("<svg");
  if (svg == std::string::npos) return false;
  size_t end = text.find('>', svg);
  std::string tag = text.substr(svg, end - svg);
  std::string key = " " + name + "=\"";
  size_t at = tag.find(key);
  if (at == std::string::npos) return false;
  at += key.size();
  size_t close = tag.find('"', at);
  out = tag.substr(at, close - at);
  return true;
}

// Markup the rasteriser silently ignores; art that relies on it would look
// different in the game than in an editor.
std::vector<std::string> lintProblems(const std::string& path, const std::string& text) {
  std::vector<std::string> problems;
  const char* banned[] = {"<text",  "<use",   "<filter",  "<mask",   "<clipPath", "<style",
                          "class=", "<image", "<pattern", "<symbol", "<tspan",    "style="};
  for (const char* b : banned)
    if (text.find(b) != std::string::npos) problems.push_back(std::string("uses ") + b);
  if (text.size() > 20 * 1024)
    problems.push_back("larger than 20 KB (" + std::to_string(text.size()) + " bytes)");
  std::string w, h, vb;
  if (!rootAttr(text, "width", w) || !rootAttr(text, "height", h) || !rootAttr(text, "viewBox", vb)) {
    problems.push_back("root <svg> lacks width, height or viewBox");
  } else {
    double x0, y0, vw, vh;
    if (std::sscanf(vb.c_str(), "%lf %lf %lf %lf", &x0, &y0, &vw, &vh) != 4 || std::atof(w.c_str()) != vw ||
        std::atof(h.c_str()) != vh)
      problems.push_back("width/height (" + w + "x" + h + ") differ from viewBox (" + vb + ")");
  }
  // In bounding-box units the rasteriser only honours percentages; a bare
  // fraction such as y2="1" quietly collapses the gradient to one colour.
  for (const char* kind : {"<linearGradient", "<radialGradient"}) {
    for (size_t at = text.find(kind); at != std::string::npos; at = text.find(kind, at + 1)) {
      std::string tag = text.substr(at, text.find('>', at) - at);
      if (tag.find("userSpaceOnUse") != std::string::npos) continue;
      for (const char* a :
           {" x1=\"", " y1=\"", " x2=\"", " y2=\"", " cx=\"", " cy=\"", " r=\"", " fx=\"", " fy=\""}) {
        size_t v = tag.find(a);
        if (v == std::string::npos) continue;
        std::string val =
            tag.substr(v + std::strlen(a), tag.find('"', v + std::strlen(a)) - v - std::strlen(a));
        if (val.find('%') == std::string::npos && std::atof(val.c_str()) != 0.0)
          problems.push_back("gradient uses a bare fraction (" + std::string(a + 1) + val + "\"), use %");
      }
    }
  }
  (void)path;
  return problems;
}

SDL_Surface* loadRgba(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

bool fullyTransparent(SDL_Surface* s) {
  SDL_LockSurface(s);
  bool empty = true;
  for (int y = 0; y < s->h && empty; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] != 0) {
        empty = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return empty;
}

std::string pngName(const std::string& path) {
  std::string name = path;
  size_t assets = name.find("assets/");
  if (assets != std::string::npos) name = name.substr(assets + 7);
  for (char& c : name)
    if (c == '/') c = '_';
  if (name.size() > 4 && name.substr(name.size() - 4) == ".svg") name.resize(name.size() - 4);
  return name + ".png";
}

SDL_Surface* newCanvas(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

void blitScaled(SDL_Surface* src, SDL_Surface* dst, int x, int y, int w, int h) {
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_Rect to{x, y, w, h};
  if (w == src->w && h == src->h) {
    SDL_BlitSurface(src, nullptr, dst, &to);
    return;
  }
  // Scale into a temporary first so alpha blending still happens on the final blit.
  SDL_Surface* tmp = newCanvas(w, h);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect all{0, 0, w, h};
  SDL_SoftStretchLinear(src, nullptr, tmp, &all);
  SDL_SetSurfaceBlendMode(tmp, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(tmp, nullptr, dst, &to);
  SDL_FreeSurface(tmp);
}

int check(const std::string& outDir, const std::vector<std::string>& files) {
  int failures = 0;
  std::string mk = "mkdir -p '" + outDir + "'";
  if (std::system(mk.c_str()) != 0) return 2;
  for (const std::string& f : files) {
    std::vector<std::string> problems = lintProblems(f, readFile(f));
    SDL_Surface* s = loadRgba(f);
    if (!s) {
      problems.push_back(std::string("does not load: ") + IMG_GetError());
    } else {
      if (fullyTransparent(s)) problems.push_back("renders fully transparent");
      std::string out = outDir + "/" + pngName(f);
      if (IMG_SavePNG(s, out.c_str()) != 0) problems.push_back("cannot write " + out);
      std::printf("ok-load %-40s %dx%d\n", f.c_str(), s->w, s->h);
      SDL_FreeSurface(s);
    }
    for (const std::string& p : problems) std::printf("FAIL %s: %s\n", f.c_str(), p.c_str());
    if (!problems.empty()) ++failures;
  }
  std::printf("%zu checked, %d failed\n", files.size(), failures);
  return failures == 0 ? 0 : 1;
}

int sheet(const std::string& out, int cell, int cols, const std::vector<std::string>& files) {
  int n = static_cast<int>(files.size());
  int rows = (n + cols - 1) / cols;
  int pad = 8;
  SDL_Surface* canvas = newCanvas(cols * (cell + pad) + pad, rows * (cell + pad) + pad);
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 60, 60, 70, 255));
  for (int i = 0; i < n; ++i) {
    int cx = pad + (i % cols) * (cell + pad), cy = pad + (i / cols) * (cell + pad);
    for (int ty = 0; ty < cell; ty += 16)
      for (int tx = 0; tx < cell; tx += 16) {
        bool dark = ((tx + ty) / 16) % 2;
        SDL_Rect r{cx + tx, cy + ty, SDL_min(16, cell - tx), SDL_min(16, cell - ty)};
        SDL_FillRect(canvas, &r,
                     dark ? SDL_MapRGBA(canvas->format, 150, 150, 160, 255)
                          : SDL_MapRGBA(canvas->format, 190, 190, 200, 255));
      }
    const std::string& file = files[static_cast<std::size_t>(i)];
    SDL_Surface* s = loadRgba(file);
    if (!s) {
      std::printf("FAIL %s: %s\n", file.c_str(), IMG_GetError());
      continue;
    }
    double k = SDL_min(double(cell) / s->w, double(cell) / s->h);
    int w = SDL_max(1, int(s->w * k)), h = SDL_max(1, int(s->h * k));
    blitScaled(s, canvas, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h);
    SDL_FreeSurface(s);
  }
  int rc = IMG_SavePNG(canvas, out.c_str());
  SDL_FreeSurface(canvas);
  return rc == 0 ? 0 : 1;
}

int scene(const std::string& out, int w, int h, const std::vector<std::string>& items) {
  SDL_Surface* canvas = newCanvas(w, h);
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 0, 255, 255));
  for (const std::string& item : items) {
    size_t at = item.rfind('@');
    std::string file = item.substr(0, at);
    double x = 0, y = 0, scale = 1;
    if (at != std::string::npos) std::sscanf(item.c_str() + at + 1, "%lf,%lf,%lf", &x, &y, &scale);
    SDL_Surface* s = loadRgba(file);
    if (!s) {
      std::printf("FAIL %s: %s\n", file.c_str(), IMG_GetError());
      continue;
    }
    blitScaled(s, canvas, int(x), int(y), SDL_max(1, int(s->w * scale)), SDL_max(1, int(s->h * scale)));
    SDL_FreeSurface(s);
  }
  int rc = IMG_SavePNG(canvas, out.c_str());
  SDL_FreeSurface(canvas);
  return rc == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: svgcheck [-o DIR] FILE.svg... | --sheet OUT CELL COLS FILE... | --scene OUT W H "
                 "FILE@X,Y[,S]...\n");
    return 2;
  }
  IMG_Init(IMG_INIT_PNG);
  std::vector<std::string> args(argv + 1, argv + argc);
  int rc;
  if (args[0] == "--sheet" && args.size() >= 4) {
    rc = sheet(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
               std::vector<std::string>(args.begin() + 4, args.end()));
  } else if (args[0] == "--scene" && args.size() >= 4) {
    rc = scene(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
               std::vector<std::string>(args.begin() + 4, args.end()));
  } else {
    std::string outDir = "/tmp/svgpng";
    std::ptrdiff_t first = 0;
    if (args[0] == "-o" && args.size() >= 2) {
      outDir = args[1];
      first = 2;
    }
    rc = check(outDir, std::vector<std::string>(args.begin() + first, args.end()));
  }
  IMG_Quit();
  return rc;
}
