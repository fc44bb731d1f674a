#pragma once
// A burst (and optionally a stream) of sprite particles in world space: emitted at the object's
// position, they fly with a random speed and direction, fall with gravity, change size over their
// life and fade out. The pool is sized once (capacity); playing never allocates, and particles past
// the capacity are simply not emitted. Simulated in scaled time in Update; drawn by the renderer
// after the sprites.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveList.h"
#include "engine/render/SpriteAssets.h"

namespace engine {

struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  Color color;
};

// The live particles of a system, read one by one. A system keeps its particles in blocks of
// four, each field of the four side by side (so that ageing runs over four particles at once); a
// Particle is put together from its block when it is read.
class ParticleView {
 public:
  enum Field : std::size_t { kX, kY, kVelocityX, kVelocityY, kAge, kLifetime, kR, kG, kB, kA, kFieldCount };
  static constexpr std::size_t kBlock = 4;                           // particles in a block
  static constexpr std::size_t kBlockFloats = kFieldCount * kBlock;  // floats in a block
  // Where field `f` of particle `i` is, in floats from the first block.
  static constexpr std::size_t Offset(std::size_t i, Field f) {
    return i / kBlock * kBlockFloats + f * kBlock + i % kBlock;
  }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Particle;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Particle;

    Iterator() = default;
    Iterator(const float* blocks, std::size_t index) : blocks_(blocks), index_(index) {}
    Particle operator*() const { return Read(blocks_, index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }

   private:
    const float* blocks_ = nullptr;
    std::size_t index_ = 0;
  };

  ParticleView() = default;
  // The first `count` particles of `blocks` are live.
  ParticleView(const float* blocks, std::size_t count) : blocks_(blocks), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Particle operator[](std::size_t i) const { return Read(blocks_, i); }
  Iterator begin() const { return {blocks_, 0}; }
  Iterator end() const { return {blocks_, count_}; }

 private:
  static Particle Read(const float* blocks, std::size_t i) {
    const auto at = [&](Field f) { return blocks[Offset(i, f)]; };
    return {{at(kX), at(kY)},
            {at(kVelocityX), at(kVelocityY)},
            at(kAge),
            at(kLifetime),
            {at(kR), at(kG), at(kB), at(kA)}};
  }

  const float* blocks_ = nullptr;
  std::size_t count_ = 0;
};

class ParticleSystem : public BehaviourOf<ParticleSystem> {
 public:
  explicit ParticleSystem(std::size_t capacity = 64, std::string_view sprite = "fx/spark.svg");
  // Settings only: a copy is not playing and has an empty pool of the same capacity.
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  // --- settings
  float duration = 0.5f;  // seconds of emission after Play
  int burstCount = 16;    // emitted at once by Play
  float rate = 0;         // more per second while emitting
  bool loop = false;      // emission restarts after each duration until Stop
  bool playOnAwake = false;
  float lifetime = 0.6f;                    // seconds
  float lifetimeSpread = 0.25f;             // each particle lives lifetime * (1 - spread .. 1)
  float speedMin = 1, speedMax = 4;         // world units per second
  float direction = 90;                     // degrees, world: 90 is up
  float spread = 360;                       // full cone angle around `direction`, degrees
  Vec2 gravity{0, -9.81f};                  // world units per second squared
  float startSize = 0.2f, endSize = 0.05f;  // world units, linear over each particle's life
  bool fadeOut = true;                      // alpha falls to 0 over each particle's life
  int sortingOrder = 0;
  std::uint32_t seed = 1;  // the draws are the same on every run

  Color startColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  SpriteId sprite() const { return sprite_; }
  void SetSprite(std::string_view path) { sprite_ = SpriteAssets::Intern(path); }
  void SetSprite(SpriteId sprite) { sprite_ = sprite; }

  // --- control
  // Starts emitting (the burst at once). While still emitting, it changes nothing.
  void Play();
  // Emission ends; particles alive finish their life unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || alive_ > 0; }
  bool isEmitting() const { return emitting_; }
  // Emits `count` now at the object's position (within the capacity).
  void Emit(int count);

  std::size_t capacity() const { return capacity_; }
  std::size_t particleCount() const { return alive_; }
  ParticleView particles() const { return {blocks_.data(), alive_}; }
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

  // Advances `seconds` of world time; Update calls it with the scaled frame time.
  void Simulate(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Renderer use: the systems with something to draw, unordered.
  static const std::vector<ParticleSystem*>& Live();

 private:
  friend class LiveList<ParticleSystem>;
  float Draw01();
  void EmitAt(Vec2 origin, int count);
  // Ages and moves the live particles; the ones past their lifetime go.
  void Age(float seconds);
  [[gnu::noinline]] void RemoveDead();  // rare: kept out of the ageing loop
  float& At(std::size_t i, ParticleView::Field f) { return blocks_[ParticleView::Offset(i, f)]; }

  SpriteId sprite_{};
  Color startColor_ = Color::white();
  std::size_t capacity_ = 0;
  // Sized once, to whole blocks; the first alive_ particles are alive. A slot out of play has an
  // endless lifetime, so the last block's spare slots never read as having died.
  std::vector<float, PoolAllocator<float>> blocks_;
  std::size_t alive_ = 0;
  bool emitting_ = false;
  float emitTime_ = 0;
  float emitDebt_ = 0;
  std::uint32_t rng_ = 1;
  std::size_t liveSlot_ = LiveList<ParticleSystem>::kNotListed;
};

}  // namespace engine
