#pragma once
// In play, the pause key (P or the gamepad's Start unless rebound) pauses and resumes, and the window
// going to the background (focus lost, minimised) pauses. Both act by pressing the on-screen buttons,
// so they do exactly what a tap does, and only when a tap could: never over the revive offer, the
// start screen or the results. The revive offer runs on game time and takes no pause, so while the
// window is away the game stands still under it and the offer is still there on coming back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class PauseKey : public engine::BehaviourOf<PauseKey> {
 public:
  engine::Ref<engine::Button> pauseButton;
  // The start screen's and the duel screen's play buttons, which resume a paused game.
  std::vector<engine::Ref<engine::Button>> resumeButtons;

  void Update() override;

 private:
  void HoldReviveOfferWhileAway();

  bool holdingRevive_ = false;
  float heldTimeScale_ = 1;
};
