#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/BlockPool.h"
#include "engine/render/ParticleSystem.h"

namespace rendertest {
namespace {

class RenderParticles : public RenderTest {
 protected:
  engine::ParticleSystem& MakeSystem(std::size_t capacity) {
    engine::GameObject* o = engine::GameObject::Create("Sparks");
    o->transform().SetPosition({2, 1, 0});
    return o->AddComponent<engine::ParticleSystem>(capacity, "fx/spark.svg");
  }
};

TEST_F(RenderParticles, PoolNeverGrowsPastItsCapacity) {
  auto& p = MakeSystem(8);
  p.burstCount = 20;
  p.rate = 1000;
  p.duration = 0.5f;
  p.lifetime = 2;
  const std::size_t taken = engine::BlockPool::SystemAllocations();
  p.Play();
  EXPECT_EQ(p.particleCount(), 8u);
  for (int i = 0; i < 40; ++i) {
    Frames(1, 0.02);
    ASSERT_LE(p.particleCount(), p.capacity());
  }
  EXPECT_EQ(p.capacity(), 8u);
  EXPECT_EQ(engine::BlockPool::SystemAllocations(), taken) << "the pool was reallocated";
}

TEST_F(RenderParticles, PlaysForDurationPlusLifetime) {
  auto& p = MakeSystem(32);
  p.duration = 0.5f;
  p.lifetime = 0.3f;
  p.lifetimeSpread = 0;
  p.rate = 20;
  EXPECT_FALSE(p.isPlaying());
  p.Play();
  EXPECT_TRUE(p.isPlaying());
  Frames(14, 0.05);  // 0.7 s: emission over, the last particles still alive
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying());
  EXPECT_GT(p.particleCount(), 0u);
  Frames(3, 0.05);  // 0.85 s, past 0.5 + 0.3
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0u);
}

TEST_F(RenderParticles, PlayWhileEmittingDoesNotRestart) {
  auto& p = MakeSystem(64);
  p.burstCount = 5;
  p.Play();
  p.Play();
  EXPECT_EQ(p.particleCount(), 5u);
  Frames(40, 0.05);  // 2 s: done
  p.Play();
  EXPECT_EQ(p.particleCount(), 5u);
  p.Stop(true);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(RenderParticles, ParticlesStartAtTheObjectAndFallWithGravity) {
  auto& p = MakeSystem(4);
  p.burstCount = 1;
  p.speedMin = p.speedMax = 0;
  p.gravity = {0, -10};
  p.lifetime = 5;
  p.lifetimeSpread = 0;
  p.SetStartColor({0, 1, 0, 1});
  p.Play();
  ASSERT_EQ(p.particleCount(), 1u);
  EXPECT_EQ(p.particles()[0].position, (engine::Vec2{2, 1}));
  EXPECT_EQ(p.ColorAt(p.particles()[0]), (engine::Color{0, 1, 0, 1}));
  Frames(25, 0.02);  // 0.5 s
  const engine::Particle& q = p.particles()[0];
  EXPECT_NEAR(q.velocity.y, -5, 1e-3);
  EXPECT_NEAR(q.position.y, 1 - 0.5f * 10 * 0.25f, 0.1f);
  EXPECT_FLOAT_EQ(q.position.x, 2);
  // Size and alpha follow the particle's age.
  EXPECT_NEAR(p.SizeAt(q), p.startSize + (p.endSize - p.startSize) * 0.1f, 1e-4);
  EXPECT_NEAR(p.ColorAt(q).a, 0.9f, 1e-4);

  engine::Time::SetTimeScale(0);
  Frames(10, 0.02);
  EXPECT_NEAR(p.particles()[0].age, 0.5f, 1e-4) << "world time stops with the game";
}

TEST_F(RenderParticles, CopyHasTheSettingsButIsNotPlaying) {
  auto& p = MakeSystem(16);
  p.burstCount = 3;
  p.SetStartColor({1, 0.5f, 0, 1});
  p.Play();
  engine::GameObject* copy = engine::GameObject::Instantiate(p.gameObject(), {0, 0, 0}, 0);
  auto* q = copy->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->isPlaying());
  EXPECT_EQ(q->capacity(), 16u);
  EXPECT_EQ(q->burstCount, 3);
  EXPECT_EQ(q->startColor(), p.startColor());
  q->Play();
  EXPECT_EQ(q->particles()[0].position, (engine::Vec2{0, 0}));
}

// Ages and moves particles one at a time, each dead one replaced by the last alive one: what a
// system's particles must be after a step, before the step's new ones are added behind them.
void AgeOneAtATime(std::vector<engine::Particle>& ps, float seconds, engine::Vec2 gravity) {
  for (std::size_t i = 0; i < ps.size();) {
    engine::Particle& p = ps[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = ps.back();
      ps.pop_back();
      continue;
    }
    p.velocity = p.velocity + gravity * seconds;
    p.position = p.position + p.velocity * seconds;
    ++i;
  }
}

std::vector<std::uint32_t> Bits(const engine::Particle& p) {
  const float fields[] = {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.age,
                          p.lifetime,   p.color.r,    p.color.g,    p.color.b,    p.color.a};
  std::vector<std::uint32_t> bits;
  for (float f : fields) bits.push_back(std::bit_cast<std::uint32_t>(f));
  return bits;
}

// Particles die in every order (uneven lifetimes, steps long enough to take several at once, a full
// pool, a clear, capacities that are not whole blocks); the survivors keep the exact bits and
// places that ageing them one at a time gives.
TEST_F(RenderParticles, AgeingMatchesOneParticleAtATime) {
  for (std::size_t capacity : {1u, 3u, 4u, 7u, 13u, 24u, 64u, 70u}) {
    SCOPED_TRACE(capacity);
    auto& p = MakeSystem(capacity);
    p.loop = true;
    p.duration = 0.4f;
    p.burstCount = 3;
    p.rate = 30 + 4 * static_cast<float>(capacity);  // the large pools fill past 64 particles
    p.lifetime = 0.5f;
    p.lifetimeSpread = 0.9f;
    p.gravity = {0.3f, -7};
    p.Play();
    std::size_t died = 0, crowdedSteps = 0;  // crowded: more than one went in the step
    std::size_t most = 0;
    for (int step = 0; step < 400; ++step) {
      if (step == 150) p.Clear();
      std::vector<engine::Particle> expected(p.particles().begin(), p.particles().end());
      const float seconds = step % 7 == 0 ? 0.11f : 1.0f / 60 + 0.001f * static_cast<float>(step % 5);
      const std::size_t before = expected.size();
      AgeOneAtATime(expected, seconds, p.gravity);
      died += before - expected.size();
      if (before - expected.size() > 1) ++crowdedSteps;
      p.Simulate(seconds);
      most = std::max(most, p.particleCount());
      ASSERT_GE(p.particleCount(), expected.size()) << "step " << step;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(Bits(p.particles()[i]), Bits(expected[i])) << "step " << step << ", particle " << i;
      }
    }
    EXPECT_GT(died, 30u);
    EXPECT_EQ(most, capacity) << "the pool should fill";
    if (capacity >= 4) {
      EXPECT_GT(crowdedSteps, 10u) << "steps should take several particles at once";
    }
  }
}

}  // namespace
}  // namespace rendertest
