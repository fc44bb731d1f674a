#pragma once
// The three shared particle effects and the one way to play them at a place. Each effect is a single
// object that moves to where it is needed, so nothing is created per hit; an effect may carry child
// systems (stars with the sparks, dust with the shards) that play and count along with it.
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

class ParticleController : public SceneSingleton<ParticleController> {
 public:
  engine::Ref<engine::ParticleSystem> smallExplosion;  // a ball hit
  engine::Ref<engine::ParticleSystem> Hit_A_Red;       // the player hit
  engine::Ref<engine::ParticleSystem> GroundRockHit;   // a drop zone's rock landing

  void Awake() override { SetInstance(this); }

  // Plays `_part` at `_trans`'s position, unless it is still playing: a request that arrives while
  // the shared effect plays is dropped, and the effect stays where it is.
  void PlayParticle(engine::ParticleSystem* _part, const engine::Transform& _trans);
  void PlayParticle(const engine::Ref<engine::ParticleSystem>& _part, const engine::Transform& _trans) {
    PlayParticle(_part.get(), _trans);
  }

  // The effect, or any system among its children, is still emitting or has particles alive.
  static bool IsPlaying(const engine::ParticleSystem& effect);
};
