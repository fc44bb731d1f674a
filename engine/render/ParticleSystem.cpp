#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

LiveList<ParticleSystem>& List() {
  // Never destroyed: components still alive at exit unlist themselves from it.
  static auto* list = new LiveList<ParticleSystem>();
  return *list;
}

}  // namespace

ParticleSystem::ParticleSystem(std::size_t capacity, std::string_view sprite)
    : sprite_(SpriteAssets::Intern(sprite)), pool_(capacity) {}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : BehaviourOf<ParticleSystem>(other),
      duration(other.duration),
      burstCount(other.burstCount),
      rate(other.rate),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      lifetime(other.lifetime),
      lifetimeSpread(other.lifetimeSpread),
      speedMin(other.speedMin),
      speedMax(other.speedMax),
      direction(other.direction),
      spread(other.spread),
      gravity(other.gravity),
      startSize(other.startSize),
      endSize(other.endSize),
      fadeOut(other.fadeOut),
      sortingOrder(other.sortingOrder),
      seed(other.seed),
      sprite_(other.sprite_),
      startColor_(other.startColor_),
      pool_(other.pool_.size()) {}

ParticleSystem::~ParticleSystem() {
  List().Remove(liveSlot_);
}

float ParticleSystem::Draw01() {
  // xorshift32: cheap, and independent of the game's own random draws.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Awake() {
  rng_ = seed ? seed : 1;
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  if (emitting_) return;
  if (rng_ == 0) rng_ = seed ? seed : 1;
  emitting_ = true;
  emitTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  alive_ = 0;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  EmitAt(transform().position().xy(), count);
}

void ParticleSystem::EmitAt(Vec2 origin, int count) {
  const float cone = std::clamp(spread, 0.f, 360.f);
  for (int i = 0; i < count && alive_ < pool_.size(); ++i) {
    Particle& p = pool_[alive_++];
    const float angle = (direction + (Draw01() - 0.5f) * cone) * kDegToRad;
    const float speed = speedMin + (speedMax - speedMin) * Draw01();
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0;
    p.lifetime = std::max(1e-3f, lifetime * (1 - std::clamp(lifetimeSpread, 0.f, 1.f) * Draw01()));
    p.color = startColor_;
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Age and move; dead ones are replaced by the last alive one (order does not matter).
  for (std::size_t i = 0; i < alive_;) {
    Particle& p = pool_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = pool_[--alive_];
      continue;
    }
    p.velocity = p.velocity + gravity * seconds;
    p.position = p.position + p.velocity * seconds;
    ++i;
  }
  if (!emitting_) return;
  emitTime_ += seconds;
  if (rate > 0) {
    emitDebt_ += rate * std::min(seconds, std::max(0.f, duration - (emitTime_ - seconds)));
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (emitTime_ >= duration) {
    if (loop && duration > 0) {
      emitTime_ = std::fmod(emitTime_, duration);
      Emit(burstCount);
    } else {
      emitting_ = false;
    }
  }
}

float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  Color c = p.color;
  if (fadeOut) c.a *= 1 - std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return c;
}

void ParticleSystem::OnEnable() {
  List().Add(this, liveSlot_);
}

void ParticleSystem::OnDisable() {
  List().Remove(liveSlot_);
  Stop(true);
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

const std::vector<ParticleSystem*>& ParticleSystem::Live() {
  return List().items();
}

}  // namespace engine
