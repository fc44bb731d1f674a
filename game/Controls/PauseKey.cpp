#include "Controls/PauseKey.h"

#include "Controls/ControlBindings.h"
#include "Scripts/Controllers/GameManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace {

// What a tap at the button's centre would press.
bool Tappable(const engine::Button* b) {
  return b && b->isActiveAndEnabled() && b->interactable() &&
         engine::UISystem::ButtonAt(engine::UISystem::CentreOf(b->gameObject())) == b;
}

}  // namespace

void PauseKey::HoldReviveOfferWhileAway() {
  // Nearly every frame: in the window and holding nothing, there is nothing to look at.
  const bool away = engine::Input::inBackground();
  if (!away && !holdingRevive_) return;
  if (!GameManager::IsInitialized()) return;
  const bool offerOpen = GameManager::Instance().ReviveDialogOpen();
  if (!holdingRevive_) {
    if (away && offerOpen && engine::Time::timeScale() > 0) {
      heldTimeScale_ = engine::Time::timeScale();
      engine::Time::SetTimeScale(0);
      holdingRevive_ = true;
    }
    return;
  }
  if (away && offerOpen) return;
  holdingRevive_ = false;
  if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(heldTimeScale_);
}

void PauseKey::Update() {
  HoldReviveOfferWhileAway();
  const bool key = Controls().WentDown(ControlAction::Pause);
  const bool away = engine::Input::WentToBackground();
  if ((!key && !away) || !GameManager::IsInitialized()) return;
  if (!GameManager::Instance().Paused()) {
    if (Tappable(pauseButton.get())) pauseButton->onClick.Invoke();
    return;
  }
  if (!key) return;  // coming back to the window leaves the game paused until the player resumes
  for (const auto& resume : resumeButtons) {
    if (Tappable(resume.get())) {
      resume->onClick.Invoke();
      return;
    }
  }
}
