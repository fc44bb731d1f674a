/*
 * Simulates a fixed pool of sprite particles, four to a vector step. Update hands the frame time
 * to Simulate, which ages and moves what is alive, drops the dead and only then emits, so a new
 * particle is not aged by the step that made it. The live particles fill the first alive_ slots
 * and the slots out of play hold an endless lifetime; emitting, removing and clearing all keep to
 * that. Enabled systems list themselves, and the renderer reaches them through Live.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using View = ParticleView;

// A block at a time: plain GCC vectors, so SSE2 on x86-64 and whatever the target has elsewhere.
// Each lane runs the float operations of one particle, in the same order as one at a time.
typedef float Floats __attribute__((vector_size(View::kBlock * sizeof(float))));
typedef int Ints __attribute__((vector_size(View::kBlock * sizeof(int))));  // -1 where true

// Copying asks no vector alignment of the pool's floats, which reading through a Floats pointer
// would.
Floats Load(const float* from) {
  Floats v;
  std::memcpy(&v, from, sizeof v);
  return v;
}
void Store(float* to, Floats v) {
  std::memcpy(to, &v, sizeof v);
}
static_assert(View::kBlock == 4, "Splat fills four lanes");
Floats Splat(float f) {
  return Floats{f, f, f, f};
}
// A true lane has all its bits set, so the four lanes can be tested as two 64-bit words.
bool AnyLane(Ints mask) {
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

constexpr float kEndless = std::numeric_limits<float>::infinity();

// Room for `capacity` particles in whole blocks, every slot out of play.
std::vector<float, PoolAllocator<float>> Blocks(std::size_t capacity) {
  // Rounded up to whole blocks: a capacity of 6 takes 2 blocks, which is 8 slots or 80 floats.
  const std::size_t blocks = (capacity + View::kBlock - 1) / View::kBlock;
  std::vector<float, PoolAllocator<float>> storage(blocks * View::kBlockFloats);
  for (std::size_t i = 0; i < blocks * View::kBlock; ++i)
    storage[View::Offset(i, View::kLifetime)] = kEndless;
  return storage;
}

LiveList<ParticleSystem>& List() {
  // Never destroyed: components still alive at exit unlist themselves from it.
  static auto* list = new LiveList<ParticleSystem>();
  return *list;
}

}  // namespace

ParticleSystem::ParticleSystem(std::size_t capacity, std::string_view sprite)
    : sprite_(SpriteAssets::Intern(sprite)), capacity_(capacity), blocks_(Blocks(capacity)) {}

// Members left out keep their defaults. That matters most for liveSlot_: with a copied slot, this
// object would unlist the other one's entry.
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
      capacity_(other.capacity_),
      blocks_(Blocks(other.capacity_)) {}

ParticleSystem::~ParticleSystem() {
  List().Remove(liveSlot_);
}

float ParticleSystem::Draw01() {
  // xorshift32: cheap, and independent of the game's own random draws.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so the result is at least 0 and never rounds up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Awake() {
  // Xorshift can never leave zero, so a zero seed is replaced by 1.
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
  // Spare slots of a block still in use go on being aged, so without this reset a cleared particle
  // would read as having died.
  for (std::size_t i = 0; i < alive_; ++i) At(i, View::kLifetime) = kEndless;
  alive_ = 0;
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  EmitAt(transform().position().xy(), count);
}

// Each particle takes three draws in a fixed order: angle, speed, lifetime. Reordering them
// changes the effect a given seed produces. The floor on the lifetime keeps the divisions in
// SizeAt and ColorAt away from zero.
void ParticleSystem::EmitAt(Vec2 origin, int count) {
  const float cone = std::clamp(spread, 0.f, 360.f);
  for (int i = 0; i < count && alive_ < capacity_; ++i) {
    // Field f of this particle is at slot[f * kBlock].
    float* const slot = &At(alive_++, View::kX);
    const auto set = [slot](View::Field f, float value) { slot[f * View::kBlock] = value; };
    // With direction 90 and spread 60 the angles run from 60 up to 120 degrees.
    const float angle = (direction + (Draw01() - 0.5f) * cone) * kDegToRad;
    const float speed = speedMin + (speedMax - speedMin) * Draw01();
    set(View::kX, origin.x);
    set(View::kY, origin.y);
    set(View::kVelocityX, std::cos(angle) * speed);
    set(View::kVelocityY, std::sin(angle) * speed);
    set(View::kAge, 0);
    set(View::kLifetime, std::max(1e-3f, lifetime * (1 - std::clamp(lifetimeSpread, 0.f, 1.f) * Draw01())));
    set(View::kR, startColor_.r);
    set(View::kG, startColor_.g);
    set(View::kB, startColor_.b);
    set(View::kA, startColor_.a);
  }
}

void ParticleSystem::Age(float seconds) {
  const Floats dt = Splat(seconds);
  const Floats fallX = Splat(gravity.x * seconds), fallY = Splat(gravity.y * seconds);
  const std::size_t blocks = (alive_ + View::kBlock - 1) / View::kBlock;
  float* block = blocks_.data();
  Ints died{};
  for (std::size_t b = 0; b < blocks; ++b, block += View::kBlockFloats) {
    float* const x = block + View::kX * View::kBlock;
    float* const y = block + View::kY * View::kBlock;
    float* const vx = block + View::kVelocityX * View::kBlock;
    float* const vy = block + View::kVelocityY * View::kBlock;
    float* const age = block + View::kAge * View::kBlock;
    const Floats a = Load(age) + dt;
    const Floats u = Load(vx) + fallX;
    const Floats v = Load(vy) + fallY;
    Store(age, a);
    Store(vx, u);
    Store(vy, v);
    // The velocity already includes this step's fall: from rest, with gravity -10 and a step of
    // 0.1, it becomes -1 and the particle moves by -0.1.
    Store(x, Load(x) + u * dt);
    Store(y, Load(y) + v * dt);
    died |= a >= Load(block + View::kLifetime * View::kBlock);
  }
  // Removal waits until all blocks have aged; swapping slots during the pass could age a particle
  // twice or not at all.
  if (AnyLane(died)) RemoveDead();
}

void ParticleSystem::RemoveDead() {
  // Each dead one is replaced by the last alive one (order does not matter), as a pass that aged
  // them one at a time would have left them. Field f of a particle is at slot[f * kBlock].
  float* block = blocks_.data();
  std::size_t lane = 0;
  for (std::size_t i = 0; i < alive_;) {
    float* const slot = block + lane;
    if (slot[View::kAge * View::kBlock] >= slot[View::kLifetime * View::kBlock]) {
      float* const last = &At(--alive_, View::kX);
      for (std::size_t f = 0; f < View::kFieldCount; ++f) slot[f * View::kBlock] = last[f * View::kBlock];
      last[View::kLifetime * View::kBlock] = kEndless;
      // The index stays put, because the particle just moved in may be dead too. When the dead one
      // was itself the last, it was copied onto itself and alive_ now ends the loop.
      continue;
    }
    ++i;
    if (++lane == View::kBlock) {
      lane = 0;
      block += View::kBlockFloats;
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  if (alive_ > 0) Age(seconds);
  if (!emitting_) return;
  emitTime_ += seconds;
  if (rate > 0) {
    // Only the part of the step that lies within the duration emits, and fractions carry over.
    // With rate 10, duration 0.5, 0.25 already elapsed and a step of 0.5, the debt grows by 2.5:
    // two are emitted now and 0.5 is kept.
    emitDebt_ += rate * std::min(seconds, std::max(0.f, duration - (emitTime_ - seconds)));
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (emitTime_ >= duration) {
    if (loop && duration > 0) {
      // The overshoot counts towards the next period: 0.75 with a duration of 0.5 restarts at
      // 0.25. The check for a positive duration keeps fmod from dividing by zero.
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
  // Clearing as well means a system enabled again does not resume with old particles in
  // mid-flight.
  Stop(true);
}

void ParticleSystem::Update() {
  // Most systems wait for their effect most of the time.
  if (alive_ == 0 && !emitting_) return;
  Simulate(Time::deltaTime());
}

const std::vector<ParticleSystem*>& ParticleSystem::Live() {
  return List().items();
}

}  // namespace engine
