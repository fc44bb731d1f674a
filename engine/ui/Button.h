#pragma once
// A tappable rect. A press and a release on the same button is a click; onPointerDown/onPointerUp
// fire at the press and at the release (wherever the pointer then is), for controls that act while
// held. A button that is not interactable is drawn in its disabled colour, gets nothing, and still
// covers what is below it. Listeners are bound when the scene is built.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public BehaviourOf<Button> {
 public:
  UiEvent onClick;
  UiEvent onPointerDown;
  UiEvent onPointerUp;

  // The image the state colours tint; unset means the Image on the same object.
  Ref<Image> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  // Held down by the pointer since a press on it.
  bool pressed() const;
  Color stateColor() const;
  Image* target() const;

 private:
  bool interactable_ = true;
};

}  // namespace engine
