// Renders the game's icon: the SVG logo (or a square part of it, given as a view box in the SVG's
// own units, optionally with only the top-level group whose opening tag holds KEEP) drawn into a
// transparent SIZE x SIZE PNG, centred and kept in proportion.
//   splitshot-icon LOGO.svg SIZE OUT.png [X Y W H [KEEP]]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets NAME="VALUE" in the opening tag ROOT, adding the attribute when it is missing.
void SetAttribute(std::string& root, const std::string& name, const std::string& value) {
  const std::string key = " " + name + "=\"";
  const size_t at = root.find(key);
  if (at == std::string::npos) {
    root += key + value + "\"";
    return;
  }
  const size_t begin = at + key.size();
  const size_t end = root.find('"', begin);
  if (end != std::string::npos) root.replace(begin, end - begin, value);
}

// Points the root element at the part to draw, as big as that part.
std::string Cropped(const std::string& svg, const std::string& x, const std::string& y, const std::string& w,
                    const std::string& h) {
  const size_t end = svg.find('>', svg.find("<svg"));
  if (end == std::string::npos) return svg;
  std::string root = svg.substr(0, end);
  SetAttribute(root, "width", w);
  SetAttribute(root, "height", h);
  SetAttribute(root, "viewBox", x + " " + y + " " + w + " " + h);
  return root + svg.substr(end);
}

// The root element, the definitions and the one group: the letters behind the emblem stay out.
std::string OnlyGroup(const std::string& svg, const std::string& keep) {
  const size_t rootEnd = svg.find('>', svg.find("<svg"));
  const size_t defsBegin = svg.find("<defs");
  const size_t defsEnd = svg.find("</defs>");
  const size_t group = svg.find(keep);
  const size_t groupBegin = group == std::string::npos ? group : svg.rfind("<g", group);
  if (rootEnd == std::string::npos || groupBegin == std::string::npos) return svg;
  size_t at = groupBegin + 2;
  for (int depth = 1; depth > 0;) {
    const size_t open = svg.find("<g", at), close = svg.find("</g>", at);
    if (close == std::string::npos) return svg;
    if (open != std::string::npos && open < close) {
      ++depth;
      at = open + 2;
    } else {
      --depth;
      at = close + 4;
    }
  }
  std::string out = svg.substr(0, rootEnd + 1);
  if (defsBegin != std::string::npos && defsEnd != std::string::npos)
    out += svg.substr(defsBegin, defsEnd + 7 - defsBegin);
  return out + svg.substr(groupBegin, at - groupBegin) + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 8 && argc != 9) {
    std::fprintf(stderr, "usage: %s LOGO.svg SIZE OUT.png [X Y W H [KEEP]]\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 8 || size > 4096) {
    std::fprintf(stderr, "render_icon: SIZE must be 8 to 4096\n");
    return 2;
  }
  std::string svg = ReadAll(argv[1]);
  if (svg.empty()) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  if (argc == 9) svg = OnlyGroup(svg, argv[8]);
  if (argc >= 8) svg = Cropped(svg, argv[4], argv[5], argv[6], argv[7]);
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  // Fitted inside the square: the loader keeps the drawing's proportions.
  SDL_Surface* art = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (!art) {
    std::fprintf(stderr, "render_icon: %s\n", IMG_GetError());
    return 1;
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
  SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
  SDL_Rect at{(size - art->w) / 2, (size - art->h) / 2, art->w, art->h};
  SDL_BlitSurface(art, nullptr, icon, &at);
  const int saved = IMG_SavePNG(icon, argv[3]);
  if (saved != 0) std::fprintf(stderr, "render_icon: %s\n", IMG_GetError());
  SDL_FreeSurface(art);
  SDL_FreeSurface(icon);
  return saved == 0 ? 0 : 1;
}
