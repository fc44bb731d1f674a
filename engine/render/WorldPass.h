#pragma once
// Draws the world into the letterboxed field: every live SpriteRenderer ordered by (sortingOrder,
// hierarchy order), then every playing ParticleSystem in the same order. Sprites on moving bodies are
// drawn between the bodies' last two physics steps.
#include <cstdint>
#include <vector>

#include "engine/core/Viewport.h"
#include "engine/render/HierarchyOrder.h"

struct SDL_Renderer;

namespace engine {

class ParticleSystem;
class SpriteRenderer;
class TextureCache;

class WorldPass {
 public:
  void Draw(SDL_Renderer* renderer, TextureCache& textures, const Viewport& view);
  // The sprites drawn by the last Draw, in order (for tests and the frame's statistics).
  const std::vector<const SpriteRenderer*>& lastDrawn() const { return lastDrawn_; }

 private:
  template <class T>
  struct Item {
    int sortingOrder;
    std::uint32_t hierarchy;
    std::uint32_t componentIndex;
    T* component;
  };
  void DrawSprite(SDL_Renderer* renderer, TextureCache& textures, const Viewport& view,
                  const SpriteRenderer& s);
  void DrawParticles(SDL_Renderer* renderer, TextureCache& textures, const Viewport& view,
                     const ParticleSystem& p);

  HierarchyOrder order_;
  std::vector<Item<SpriteRenderer>> sprites_;
  std::vector<Item<ParticleSystem>> particles_;
  std::vector<const SpriteRenderer*> lastDrawn_;
};

}  // namespace engine
