/*
 * Builds the ParticleController and the three effects it holds, each made of two or three one-shot
 * bursts. A Burst lists what differs between them, and AddBurst turns it into a particle system
 * with the settings they share. The first burst of an effect is its root and the others are
 * children of that object; the controller's fields point at the roots alone. Nothing fires while
 * the rig is built, since playOnAwake is off, so an effect shows only when it is played.
 */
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
  // Used both as the constructor's size argument and as burstCount, so the two cannot drift apart.
  int count;
  float speedMin, speedMax;
  float lifetime;
  // Particles go from the first size to the second: sparks shrink as they fade, while dust grows.
  float startSize, endSize;
  Vec2 gravity;
  // In degrees: 90 points up, and a spread of 360 throws particles all round, which makes the
  // direction irrelevant.
  float direction = 90;
  float spread = 360;
  // The bursts below each pass a different seed, so systems that fire together do not start from
  // the same random sequence.
  std::uint32_t seed = 1;
};

// Creates the object under the given parent and returns its system, so the caller can hang further
// bursts on its transform.
ParticleSystem& AddBurst(const std::string& name, engine::Transform* parent, const Burst& b) {
  GameObject* object = GameObject::Create(name, parent);
  auto& system = object->AddComponent<ParticleSystem>(static_cast<std::size_t>(b.count), b.sprite);
  system.burstCount = b.count;
  system.duration = 0.05f;  // the burst is all there is
  // With no steady rate and no looping, the burst is the only source of particles, and one Play
  // gives exactly one puff.
  system.rate = 0;
  system.loop = false;
  system.playOnAwake = false;
  system.lifetime = b.lifetime;
  // The same for every burst, so particles of one burst do not all vanish at the same moment.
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
  // The root of the effect and the only system returned; the flash and the stars are reached
  // through its children.
  ParticleSystem& sparks = AddBurst("smallExplosion", parent,
                                    {
                                        .sprite = "fx/spark.svg",
                                        .color = {1.0f, 0.96f, 0.70f, 1},
                                        .count = 24,
                                        .speedMin = 3.0f,
                                        .speedMax = 8.0f,
                                        .lifetime = 0.5f,
                                        .startSize = 0.55f,
                                        .endSize = 0.08f,
                                        .gravity = {0, -6},
                                        .direction = 90,
                                        .spread = 360,
                                        .seed = 11,
                                    });
  // Children of the sparks' object move with it, so placing the root places the whole effect.
  engine::Transform* root = &sparks.transform();
  // A single particle with no speed and no gravity stays on the spot of the hit and shrinks from
  // 1.8 to 0.9, gone well before the sparks.
  AddBurst("Flash", root,
           {
               .sprite = "fx/spark.svg",
               .color = {1, 1, 1, 0.95f},
               .count = 1,
               .speedMin = 0,
               .speedMax = 0,
               .lifetime = 0.16f,
               .startSize = 1.8f,
               .endSize = 0.9f,
               .gravity = {0, 0},
               .direction = 90,
               .spread = 0,
               .seed = 12,
           });
  // Slower than the sparks, with half their gravity and a longer life, so the stars are still
  // drifting when the sparks have faded.
  AddBurst("Stars", root,
           {
               .sprite = "fx/star.svg",
               .color = {1.0f, 0.92f, 0.42f, 1},
               .count = 9,
               .speedMin = 1.5f,
               .speedMax = 4.5f,
               .lifetime = 0.7f,
               .startSize = 0.55f,
               .endSize = 0.2f,
               .gravity = {0, -3},
               .direction = 90,
               .spread = 360,
               .seed = 13,
           });
  return sparks;
}

// The player hit: hot red sparks all round, darker embers thrown upward that fall back.
ParticleSystem& HitARed(engine::Transform* parent) {
  ParticleSystem& sparks = AddBurst("Hit_A_Red", parent,
                                    {
                                        .sprite = "fx/spark.svg",
                                        .color = {1.0f, 0.22f, 0.16f, 1},
                                        .count = 26,
                                        .speedMin = 2.5f,
                                        .speedMax = 7.0f,
                                        .lifetime = 0.5f,
                                        .startSize = 0.55f,
                                        .endSize = 0.08f,
                                        .gravity = {0, -4},
                                        .direction = 90,
                                        .spread = 360,
                                        .seed = 21,
                                    });
  engine::Transform* root = &sparks.transform();
  // The ball hit has a child of this name too, so a search by name has to start from the effect's
  // own root.
  AddBurst("Flash", root,
           {
               .sprite = "fx/spark.svg",
               .color = {1.0f, 0.35f, 0.30f, 0.9f},
               .count = 1,
               .speedMin = 0,
               .speedMax = 0,
               .lifetime = 0.18f,
               .startSize = 2.0f,
               .endSize = 1.0f,
               .gravity = {0, 0},
               .direction = 90,
               .spread = 0,
               .seed = 22,
           });
  // The gravity is strong enough to turn them within their life: an ember thrown straight up at 5
  // peaks after 5 / 10 = 0.5 s and falls for the remaining 0.2 s of a 0.7 s life.
  AddBurst("Embers", root,
           {
               .sprite = "fx/spark.svg",
               .color = {0.75f, 0.04f, 0.04f, 1},
               .count = 14,
               .speedMin = 3.0f,
               .speedMax = 6.5f,
               .lifetime = 0.7f,
               .startSize = 0.38f,
               .endSize = 0.1f,
               .gravity = {0, -10},
               .direction = 90,
               .spread = 150,
               .seed = 23,
           });
  return sparks;
}

// A rock landing: grey shards kicked up that fall hard, and a slow puff of dust that spreads.
ParticleSystem& GroundRockHitEffect(engine::Transform* parent) {
  // The narrower spread keeps the shards going upward, away from the ground. One thrown straight
  // up at 6.4 peaks after 6.4 / 16 = 0.4 s and is back at its starting height at 0.8 s, just as
  // its nominal life ends.
  ParticleSystem& shards = AddBurst("GroundRockHit", parent,
                                    {
                                        .sprite = "fx/shard.svg",
                                        .color = {0.66f, 0.64f, 0.62f, 1},
                                        .count = 14,
                                        .speedMin = 3.5f,
                                        .speedMax = 7.5f,
                                        .lifetime = 0.8f,
                                        .startSize = 0.42f,
                                        .endSize = 0.26f,
                                        .gravity = {0, -16},
                                        .direction = 90,
                                        .spread = 120,
                                        .seed = 31,
                                    });
  engine::Transform* root = &shards.transform();
  // The small upward gravity lets the dust rise slowly while each puff grows from 0.7 to 1.8, so
  // the cloud widens as it fades.
  AddBurst("Dust", root,
           {
               .sprite = "fx/smoke.svg",
               .color = {0.80f, 0.78f, 0.74f, 0.8f},
               .count = 9,
               .speedMin = 0.6f,
               .speedMax = 2.2f,
               .lifetime = 1.0f,
               .startSize = 0.7f,
               .endSize = 1.8f,
               .gravity = {0, 0.6f},
               .direction = 90,
               .spread = 170,
               .seed = 32,
           });
  return shards;
}

}  // namespace

// A null parent is accepted, as the menu scene passes one. The effects are children of the
// controller's object, and its three fields are set only after AddComponent has returned, so they
// must not be read before this function is done.
ParticleController& BuildParticleController(engine::Transform* parent) {
  GameObject* object = GameObject::Create("ParticleController", parent);
  ParticleController& controller = object->AddComponent<ParticleController>();
  engine::Transform* root = &object->transform();
  controller.smallExplosion = &SmallExplosion(root);
  controller.Hit_A_Red = &HitARed(root);
  controller.GroundRockHit = &GroundRockHitEffect(root);
  return controller;
}
