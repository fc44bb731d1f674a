#pragma once
// The shield bubble around the player: it follows the player, makes the player immune to balls and
// to the barricade layer the first time it is shown, bursts on the first ball and is removed two
// seconds later. Switched off (or taken away with the player), its protection ends at once, as its
// removal ends it.
#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class shieldFlick : public engine::BehaviourOf<shieldFlick> {
 public:
  // Seconds between the burst and the bubble's removal.
  static constexpr double kRemoveDelay = 2.0;

  // The player; the bubble follows it.
  engine::Ref<engine::Transform> player;
  // The burst, shown when the bubble is hit.
  engine::Ref<engine::GameObject> BubblepopAnim;

  // Once in the bubble's life, when it is first shown.
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  engine::MethodTable Methods() const override;

  void ShieldRemove();

 private:
  // Balls and the barricade meet the player again; balls not while the player's own grace after an
  // activation runs, which is not the bubble's to end.
  void EndProtection();

  bool protecting_ = false;
};
