#include "scenes/ParticleRig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Scripts/Controllers/ParticleController.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec2;

// Above every sprite of the level.
constexpr int kParticleOrder = 30;

// One burst of one sprite. Every system fires once per Play: effects are short and shared.
struct Burst {
  std::string_view sprite;
  Color color;
  int count;
  float speedMin, speedMax;
  float lifetime;
  float startSize, endSize;
  Vec2 gravity;
  float direction = 90;
  float spread = 360;
  std::uint32_t seed = 1;
};

ParticleSystem& AddBurst(const std::string& name, engine::Transform* parent, const Burst& b) {
  GameObject* object = GameObject::Create(name, parent);
  auto& system = object->AddComponent<ParticleSystem>(static_cast<std::size_t>(b.count), b.sprite);
  system.burstCount = b.count;
  system.duration = 0.05f;  // the burst is all there is
  system.rate = 0;
  system.loop = false;
  system.playOnAwake = false;
  system.lifetime = b.lifetime;
  system.lifetimeSpread = 0.35f;
  system.speedMin = b.speedMin;
  system.speedMax = b.speedMax;
  system.direction = b.direction;
  system.spread = b.spread;
  system.gravity = b.gravity;
  system.startSize = b.startSize;
  system.endSize = b.endSize;
  system.fadeOut = true;
  system.sortingOrder = kParticleOrder;
  system.seed = b.seed;
  system.SetStartColor(b.color);
  return system;
}

// A ball hit: a white flash, white-yellow sparks thrown all round and a few slower gold stars.
ParticleSystem& SmallExplosion(engine::Transform* parent) {
  ParticleSystem& sparks =
      AddBurst("smallExplosion", parent,
               {"fx/spark.svg", {1.0f, 0.96f, 0.70f, 1}, 24, 3.0f, 8.0f, 0.5f, 0.55f, 0.08f, {0, -6}, 90, 360, 11});
  engine::Transform* root = &sparks.transform();
  AddBurst("Flash", root, {"fx/spark.svg", {1, 1, 1, 0.95f}, 1, 0, 0, 0.16f, 1.8f, 0.9f, {0, 0}, 90, 0, 12});
  AddBurst("Stars", root,
           {"fx/star.svg", {1.0f, 0.92f, 0.42f, 1}, 9, 1.5f, 4.5f, 0.7f, 0.55f, 0.2f, {0, -3}, 90, 360, 13});
  return sparks;
}

// The player hit: hot red sparks all round, darker embers thrown upward that fall back.
ParticleSystem& HitARed(engine::Transform* parent) {
  ParticleSystem& sparks =
      AddBurst("Hit_A_Red", parent,
               {"fx/spark.svg", {1.0f, 0.22f, 0.16f, 1}, 26, 2.5f, 7.0f, 0.5f, 0.55f, 0.08f, {0, -4}, 90, 360, 21});
  engine::Transform* root = &sparks.transform();
  AddBurst("Flash", root, {"fx/spark.svg", {1.0f, 0.35f, 0.30f, 0.9f}, 1, 0, 0, 0.18f, 2.0f, 1.0f, {0, 0}, 90, 0, 22});
  AddBurst("Embers", root,
           {"fx/spark.svg", {0.75f, 0.04f, 0.04f, 1}, 14, 3.0f, 6.5f, 0.7f, 0.38f, 0.1f, {0, -10}, 90, 150, 23});
  return sparks;
}

// A rock landing: grey shards kicked up that fall hard, and a slow puff of dust that spreads.
ParticleSystem& GroundRockHitEffect(engine::Transform* parent) {
  ParticleSystem& shards =
      AddBurst("GroundRockHit", parent,
               {"fx/shard.svg", {0.66f, 0.64f, 0.62f, 1}, 14, 3.5f, 7.5f, 0.8f, 0.42f, 0.26f, {0, -16}, 90, 120, 31});
  engine::Transform* root = &shards.transform();
  AddBurst("Dust", root,
           {"fx/smoke.svg", {0.80f, 0.78f, 0.74f, 0.8f}, 9, 0.6f, 2.2f, 1.0f, 0.7f, 1.8f, {0, 0.6f}, 90, 170, 32});
  return shards;
}

}  // namespace

ParticleController& BuildParticleController(engine::Transform* parent) {
  GameObject* object = GameObject::Create("ParticleController", parent);
  ParticleController& controller = object->AddComponent<ParticleController>();
  engine::Transform* root = &object->transform();
  controller.smallExplosion = &SmallExplosion(root);
  controller.Hit_A_Red = &HitARed(root);
  controller.GroundRockHit = &GroundRockHitEffect(root);
  return controller;
}
