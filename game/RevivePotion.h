#pragma once
// The revive dialog: a 3-second countdown shown while the player is down. Closed before it runs
// out (the player took the revive), nothing follows; run out, the level fails.
//
// Its two buttons: Accept closes the dialog while it still counts and brings the player back;
// Decline lets it run out at once, which fails the level as running out does.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class RevivePotion : public engine::BehaviourOf<RevivePotion> {
 public:
  // The countdown ring; its fill goes from 1 to 0 in 2.5 seconds.
  engine::Ref<engine::Image> ReviveImage;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // The accept button: closes the dialog and revives the player (the pending death is called off).
  void Accept();
  // The decline button.
  void Decline();

  float secondsLeft() const { return timedec; }
  bool countingDown() const { return canrevive; }

 private:
  void RunOut();

  float timedec = 3;
  bool canrevive = false;
};
