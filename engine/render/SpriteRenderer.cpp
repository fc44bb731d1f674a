/*
 * Keeps a shared list of the sprite components to draw and works out a sprite's size. OnEnable
 * adds a component, OnDisable and the destructor take it out through the slot it remembers, and
 * Live hands the list over.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

LiveList<SpriteRenderer>& List() {
  // Never destroyed: components still alive at exit unlist themselves from it.
  static auto* list = new LiveList<SpriteRenderer>();
  return *list;
}

}  // namespace

SpriteRenderer::SpriteRenderer(std::string_view sprite, Vec2 size, SpritePivot pivot)
    : sprite_(SpriteAssets::Intern(sprite)), size_(size), pivot_(pivot) {}

// liveSlot_ is left at kNotListed, since two components must not share one slot of the list.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : BehaviourOf<SpriteRenderer>(other),
      sprite_(other.sprite_),
      size_(other.size_),
      pivot_(other.pivot_),
      color_(other.color_),
      flipX_(other.flipX_),
      sortingOrder_(other.sortingOrder_) {}

SpriteRenderer::~SpriteRenderer() {
  List().Remove(liveSlot_);
}

Vec2 SpriteRenderer::ResolveSize(Vec2 size, SpriteId sprite) {
  if (size.x > 0 && size.y > 0) return size;
  const Vec2 natural = SpriteAssets::NaturalSize(sprite);
  // A sprite of 2 x 1 units asked for at {3, 0} comes out at {3, 1.5}.
  if (size.x > 0) return {size.x, size.x * natural.y / natural.x};
  if (size.y > 0) return {size.y * natural.x / natural.y, size.y};
  return natural;
}

void SpriteRenderer::OnEnable() {
  List().Add(this, liveSlot_);
}
void SpriteRenderer::OnDisable() {
  List().Remove(liveSlot_);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Live() {
  return List().items();
}

}  // namespace engine
