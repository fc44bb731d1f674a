/*
 * Turns an untaken back-key press into a click on this object's button, provided that button is
 * the one found at its own centre.
 */
#include "Scripts/Common/AndroidBackButton.h"

#include "Scripts/Common/BackKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

void AndroidBackButton::OnEnable() {
  enabledFrame_ = engine::Time::frameCount();
}

void AndroidBackButton::Update() {
  if (!back_key::Pending() || enabledFrame_ == engine::Time::frameCount()) return;
  engine::Button* button = gameObject().GetComponent<engine::Button>();
  if (!button) return;
  if (engine::UISystem::ButtonAt(engine::UISystem::CentreOf(gameObject())) != button) return;
  // Taken last, so a missing or covered button leaves the press to others.
  if (back_key::Take()) button->onClick.Invoke();
}
