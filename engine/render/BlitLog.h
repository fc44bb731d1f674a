#pragma once
// The textured quads a frame draws, noted only while someone listens: the benchmarks redraw the
// same quads with bare SDL, and tests count texture switches. Off, a note costs one test of a pointer.
#include <vector>

struct SDL_Texture;

namespace engine {

struct BlitRecord {
  SDL_Texture* texture;
  int textureW, textureH;  // the texture's own size
  float x, y, w, h;        // where it lands, in output pixels
  bool rotated;            // drawn turned or mirrored
};

class BlitLog {
 public:
  // Appends every quad drawn from now on to `into` (not owned) until Stop.
  static void Start(std::vector<BlitRecord>* into) { into_ = into; }
  static void Stop() { into_ = nullptr; }
  static void Note(SDL_Texture* texture, float x, float y, float w, float h, bool rotated = false) {
    if (into_) Append(texture, x, y, w, h, rotated);
  }

 private:
  static void Append(SDL_Texture* texture, float x, float y, float w, float h, bool rotated);
  static inline std::vector<BlitRecord>* into_ = nullptr;
};

// How often consecutive quads change texture.
int TextureSwitches(const std::vector<BlitRecord>& quads);

}  // namespace engine
