/*
 * Fades images and labels by scaling the alpha each had at Awake, on a clock that restarts at
 * every enable. OnEnable also schedules CloseObject by name, which is why Methods binds it.
 */
#include "LoadingFadeOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Renderer.h"

engine::MethodTable LoadingFadeOut::Methods() const {
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&LoadingFadeOut::CloseObject>("CloseObject"),
  };
  return methods;
}

void LoadingFadeOut::Awake() {
  // A null entry still adds a 0, so alpha i keeps belonging to image i.
  for (const auto& image : fadedImages) imageAlpha_.push_back(image ? image->color.a : 0);
  for (const auto& label : fadedLabels) labelAlpha_.push_back(label ? label->color().a : 0);
}

void LoadingFadeOut::OnEnable() {
  shownFor_ = 0;
  // Restores full opacity at once; a second showing would otherwise start from the faded alphas of
  // the first.
  Fade();
  Invoke("CloseObject", kShownSeconds);
}

void LoadingFadeOut::Update() {
  shownFor_ += static_cast<double>(engine::Time::deltaTime());
  Fade();
}

void LoadingFadeOut::OnDisable() {
  // Without this the flag last set by Fade could outlast the overlay.
  engine::Renderer::SetWorldCovered(false);
}

void LoadingFadeOut::Fade() {
  // Eased, so the overlay holds a moment before it gives way.
  const double left = 1 - shownFor_ / kShownSeconds;
  // At 1 second left is 0.5, giving 0.5 * 1.5 = 0.75.
  const float opacity = static_cast<float>(left > 0 ? left * (2 - left) : 0);
  for (size_t i = 0; i < fadedImages.size() && i < imageAlpha_.size(); ++i) {
    if (engine::Image* image = fadedImages[i].get()) image->color.a = imageAlpha_[i] * opacity;
  }
  for (size_t i = 0; i < fadedLabels.size() && i < labelAlpha_.size(); ++i) {
    if (engine::Text* label = fadedLabels[i].get()) {
      engine::Color c = label->color();
      c.a = labelAlpha_[i] * opacity;
      label->SetColor(c);
    }
  }
  const engine::Image* art = cover.get();
  engine::Renderer::SetWorldCovered(art && art->isActiveAndEnabled() &&
                                    engine::ColorByte(art->drawColor().a) == 255);
}

void LoadingFadeOut::CloseObject() {
  gameObject().SetActive(false);
}
