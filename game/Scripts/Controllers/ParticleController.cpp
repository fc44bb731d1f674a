/*
 * Walks an effect's transform tree, first to see whether any system still plays, then to start
 * them all.
 */
#include "Scripts/Controllers/ParticleController.h"

#include "engine/core/GameObject.h"

namespace {

// A node without a system does not end the search; its children are still visited.
bool AnyPlaying(const engine::Transform& t) {
  if (const auto* system = t.gameObject().GetComponent<engine::ParticleSystem>();
      system && system->isPlaying()) {
    return true;
  }
  for (const engine::Transform* child : t.children()) {
    if (AnyPlaying(*child)) return true;
  }
  return false;
}

void PlayAll(const engine::Transform& t) {
  if (auto* system = t.gameObject().GetComponent<engine::ParticleSystem>()) system->Play();
  for (const engine::Transform* child : t.children()) PlayAll(*child);
}

}  // namespace

bool ParticleController::IsPlaying(const engine::ParticleSystem& effect) {
  return AnyPlaying(effect.transform());
}

void ParticleController::PlayParticle(engine::ParticleSystem* _part, const engine::Transform& _trans) {
  if (!_part || IsPlaying(*_part)) return;
  // Only the position is taken from `_trans`; the effect keeps its own rotation and scale.
  _part->transform().SetPosition(_trans.position());
  PlayAll(_part->transform());
}
