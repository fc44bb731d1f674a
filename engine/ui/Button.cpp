/*
 * Works out a button's look from its own flag and the one button UISystem holds pressed.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Button::pressed() const {
  return UISystem::Pressed() == this;
}

Color Button::stateColor() const {
  // Disabled wins over pressed.
  if (!interactable_) return disabledColor;
  return pressed() ? pressedColor : normalColor;
}

Image* Button::target() const {
  if (Image* t = targetGraphic.get()) return t;
  return gameObject().GetComponent<Image>();
}

}  // namespace engine
