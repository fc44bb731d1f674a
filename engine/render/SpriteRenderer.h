#pragma once
// Draws one SVG sprite at its object's transform: a size in world units, scaled by the transform's
// lossy scale and rotated with it, around a pivot, tinted (alpha included), optionally mirrored.
// Drawn while enabled on an active object, ordered by sortingOrder, then by hierarchy order.
#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveList.h"
#include "engine/render/SpriteAssets.h"

namespace engine {

enum class SpritePivot { Center, BottomCenter };

class SpriteRenderer : public BehaviourOf<SpriteRenderer> {
 public:
  SpriteRenderer() = default;
  // `size` in world units; a zero side follows from the other and the SVG's aspect ratio, both zero
  // take the SVG's own size (100 SVG px per unit). Interns the path (call while building a scene).
  explicit SpriteRenderer(std::string_view sprite, Vec2 size = {}, SpritePivot pivot = SpritePivot::Center);
  // Settings only: the copy is not drawn until its own object is live.
  SpriteRenderer(const SpriteRenderer& other);
  ~SpriteRenderer() override;

  SpriteId sprite() const { return sprite_; }
  const std::string& spritePath() const { return SpriteAssets::Path(sprite_); }
  void SetSprite(SpriteId sprite) { sprite_ = sprite; }
  void SetSprite(std::string_view path) { sprite_ = SpriteAssets::Intern(path); }

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  // The size as drawn before the transform's scale: zero sides filled in from the SVG.
  Vec2 ResolvedSize() const { return ResolveSize(size_, sprite_); }
  static Vec2 ResolveSize(Vec2 size, SpriteId sprite);

  SpritePivot pivot() const { return pivot_; }
  void SetPivot(SpritePivot pivot) { pivot_ = pivot; }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  void OnEnable() override;
  void OnDisable() override;

  // The sprites to draw this frame, unordered. Renderer use.
  static const std::vector<SpriteRenderer*>& Live();

 private:
  friend class LiveList<SpriteRenderer>;
  SpriteId sprite_{};
  Vec2 size_{};
  SpritePivot pivot_ = SpritePivot::Center;
  Color color_ = Color::white();
  bool flipX_ = false;
  int sortingOrder_ = 0;
  std::size_t liveSlot_ = LiveList<SpriteRenderer>::kNotListed;
};

}  // namespace engine
