#pragma once
// Offers the revive when the player goes down. The player's hit switches its controller off; this
// notices that on the next frame and asks GameManager::OfferRevive, which shows the revive dialog
// once per level outside a duel.
//
// A stop-gap until the player's own hit calls GameManager::OfferRevive(); then this file goes.
#include "engine/core/Component.h"

class PlayerDownWatch : public engine::BehaviourOf<PlayerDownWatch> {
 public:
  void Update() override;

 private:
  bool down_ = false;  // the player's controller was off at the last look
};
