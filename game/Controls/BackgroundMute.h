#pragma once
// Silences the game while its window is in the background, when the player's setting asks for it
// (on by default), and brings the volumes back when the window returns.
#include "engine/core/Component.h"

class BackgroundMute : public engine::BehaviourOf<BackgroundMute> {
 public:
  void Update() override;

 private:
  bool away_ = false;
};
