#pragma once
// A sprite drawn into the object's rect, tinted (alpha included), whole or partly filled. With
// raycastTarget set it takes presses at its rect, so buttons below it get nothing (a modal panel);
// a press on it inside a button goes to that button.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Image : public BehaviourOf<Image> {
 public:
  Image() = default;
  explicit Image(std::string sprite_, Color color_ = Color::white())
      : sprite(std::move(sprite_)), color(color_) {}

  std::string sprite;  // asset path, e.g. "ui/button.svg"; empty draws a plain rect
  Color color = Color::white();
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;
  bool raycastTarget = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount) { fillAmount_ = amount > 0 ? (amount < 1 ? amount : 1) : 0; }
  ImageFill fill() const { return {type, fillMethod, fillAmount_}; }

  // A button's state colour (normal, pressed, disabled) multiplied into `color` when drawn.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  Color drawColor() const { return color * stateTint_; }

 private:
  float fillAmount_ = 1;
  Color stateTint_ = Color::white();
};

}  // namespace engine
