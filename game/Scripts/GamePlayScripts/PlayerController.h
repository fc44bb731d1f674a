#pragma once
// A plain keyboard-and-mouse character: walks on the "Horizontal" axis or the arrow keys' press and
// fires a fresh copy of the projectile on every press, with no shot limit, no on-screen controls,
// no scenery scroll and no damage. A scene attaches it instead of PoolingPlayerController.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class PlayerController : public engine::BehaviourOf<PlayerController> {
 public:
  // Muzzle points; entry 0 is where each shot starts.
  std::vector<engine::Ref<engine::Transform>> guns;
  // The projectile template.
  engine::Ref<engine::Transform> bullet;
  // Not read by any operation.
  engine::Ref<engine::Transform> Temp;

  // Scene setting: whether the "Horizontal" axis drives walking. Off, only the frame in which an
  // arrow key goes down moves the character.
  bool useHorizontalAxis = true;

  void Start() override;
  void Update() override;

 private:
  void SetBool(engine::ParameterId id, bool value);

  engine::Ref<engine::Animator> _animator;
  engine::ParameterId idleId_{};
  engine::ParameterId leftId_{};
  engine::ParameterId attackId_{};
};
