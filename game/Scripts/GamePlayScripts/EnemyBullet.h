#pragma once
// A drop zone on the ground. The first enemy of a kind that drops rocks (EnemyKinds.h) that walks into it
// makes it drop its one copy of the template (a rock) at the zone, show the barricade and send that enemy
// back the way it came. The zone fires once: nothing switches its rock off again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class EnemyBullet : public engine::BehaviourOf<EnemyBullet> {
 public:
  // The template the zone drops.
  engine::Ref<engine::Transform> bullet;

 private:
  engine::Ref<engine::Transform> instantitatedbullet;
  bool increasescale = false;

 public:
  // Shown when the zone fires.
  engine::Ref<engine::GameObject> BlockPlayer;

  // Makes the zone's copy, inactive, beside the zone.
  void Start() override;
  void OnTriggerEnter2D(const engine::Collision2D& collision) override;

  // --- read-only view for tests
  engine::Transform* droppedCopy() const { return instantitatedbullet.get(); }
};
