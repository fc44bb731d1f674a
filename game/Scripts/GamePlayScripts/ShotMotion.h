#pragma once
// The shot's flight: each time the shot is switched on it leaves along its own up axis at a fixed
// speed. Its body carries no gravity, so it keeps that speed until something switches it off.
#include "engine/core/Component.h"

class ShotMotion : public engine::BehaviourOf<ShotMotion> {
 public:
  static constexpr float kDefaultSpeed = 16;

  // Units per second.
  float speed = kDefaultSpeed;

  void OnEnable() override;
};
