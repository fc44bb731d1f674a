/*
 * Adds a drawn quad with its texture's size to the listener's list, and counts texture changes
 * along such a list.
 */
#include "engine/render/BlitLog.h"

#include <SDL2/SDL.h>

namespace engine {

void BlitLog::Append(SDL_Texture* texture, float x, float y, float w, float h, bool rotated) {
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  into_->push_back({texture, tw, th, x, y, w, h, rotated});
}

int TextureSwitches(const std::vector<BlitRecord>& quads) {
  int switches = 0;
  // Textures A, A, B, A count 2; starting at 1 makes an empty list give 0.
  for (std::size_t i = 1; i < quads.size(); ++i) switches += quads[i].texture != quads[i - 1].texture ? 1 : 0;
  return switches;
}

}  // namespace engine
