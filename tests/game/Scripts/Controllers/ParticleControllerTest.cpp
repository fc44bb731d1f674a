/*
 * Exercises the one-shot particle effects: a request moves an effect to a place and bursts it
 * there, and a request for an effect that is still playing is ignored. The fixture builds a
 * controller of its own, and the helpers gather an effect's whole tree of systems so that
 * particles can be counted over all of them. Time is then advanced by frames or seconds to see the
 * burst fade and the effect become available again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Controllers/ParticleController.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"
#include "scenes/ParticleRig.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec2;

class ParticleControllerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Built after the base set-up and without a parent. The first test asserts that this is also
    // the instance the singleton returns.
    controller = &BuildParticleController(nullptr);
  }

  // The object exists only to lend its transform as a target; z is fixed at 0 because the effects
  // are placed in the plane.
  static engine::Transform& Place(Vec2 at) {
    GameObject* o = GameObject::Create("Place");
    o->transform().SetPosition({at.x, at.y, 0});
    return o->transform();
  }
  // Every system of the effect: its own and its children's.
  static std::vector<const ParticleSystem*> Systems(const ParticleSystem& effect) {
    std::vector<const ParticleSystem*> out;
    Collect(effect.transform(), out);
    return out;
  }
  // Walks depth first, parent before children. An object without a system adds nothing, but its
  // children are still visited, so nested systems are found at any depth.
  static void Collect(const engine::Transform& t, std::vector<const ParticleSystem*>& out) {
    if (const auto* s = t.gameObject().GetComponent<ParticleSystem>()) out.push_back(s);
    for (const engine::Transform* child : t.children()) Collect(*child, out);
  }
  // Counts live particles by their distance in x and y alone; one exactly on the radius counts as
  // inside.
  static std::size_t AliveAround(const ParticleSystem& effect, Vec2 centre, float radius) {
    std::size_t n = 0;
    for (const ParticleSystem* s : Systems(effect)) {
      for (const engine::Particle& p : s->particles()) {
        if (std::hypot(p.position.x - centre.x, p.position.y - centre.y) <= radius) ++n;
      }
    }
    return n;
  }
  static std::size_t Alive(const ParticleSystem& effect) {
    std::size_t n = 0;
    for (const ParticleSystem* s : Systems(effect)) n += s->particleCount();
    return n;
  }

  struct Effect {
    const char* name;
    // A pointer to member rather than a pointer to the effect: the table can be constexpr, and
    // each test's own controller supplies the actual reference later.
    engine::Ref<ParticleSystem> ParticleController::*field;
  };
  static constexpr Effect kEffects[] = {{"smallExplosion", &ParticleController::smallExplosion},
                                        {"Hit_A_Red", &ParticleController::Hit_A_Red},
                                        {"GroundRockHit", &ParticleController::GroundRockHit}};

  ParticleController* controller = nullptr;
};

TEST_F(ParticleControllerTest, EachEffectBurstsAtThePlaceWithAllItsSystemsAndEndsByItself) {
  ASSERT_EQ(&ParticleController::Instance(), controller);
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.name);
    ParticleSystem* effect = (controller->*e.field).get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject().name(), e.name);
    ASSERT_GE(Systems(*effect).size(), 2u) << "a main burst and at least one child system";
    EXPECT_FALSE(ParticleController::IsPlaying(*effect));

    const Vec2 at{3.5f, -3.8f};
    controller->PlayParticle(controller->*e.field, Place(at));
    EXPECT_TRUE(ParticleController::IsPlaying(*effect));
    EXPECT_FLOAT_EQ(effect->transform().position().x, at.x);
    EXPECT_FLOAT_EQ(effect->transform().position().y, at.y);
    for (const ParticleSystem* s : Systems(*effect)) {
      EXPECT_TRUE(s->isPlaying()) << s->gameObject().name();
      EXPECT_GT(s->particleCount(), 0u) << s->gameObject().name();
    }
    // Comparing the two counts proves that no particle lies elsewhere. Zero would equal zero as
    // well, so the check above that each system has particles is what gives this one its force.
    EXPECT_EQ(AliveAround(*effect, at, 0.01f), Alive(*effect)) << "born at the place";

    Seconds(0.1);
    EXPECT_GT(Alive(*effect), 0u);
    Seconds(2.0);
    // By now 2.1 seconds have passed since the request, so every effect in the table has to finish
    // within that time.
    EXPECT_FALSE(ParticleController::IsPlaying(*effect)) << "a short burst, not a stream";
  }
}

TEST_F(ParticleControllerTest, ASecondRequestWhileTheEffectPlaysIsDroppedAndTheEffectStaysAtTheFirstPlace) {
  ParticleSystem& explosion = *controller->smallExplosion;
  const Vec2 first{-4, 2}, second{5, -1};
  controller->PlayParticle(controller->smallExplosion, Place(first));
  // Taken before any frame runs, so it is the full size of a burst; the last check expects a later
  // burst to match it exactly.
  const std::size_t burst = Alive(explosion);
  Frames(3);
  const std::size_t before = Alive(explosion);

  controller->PlayParticle(controller->smallExplosion, Place(second));
  EXPECT_FLOAT_EQ(explosion.transform().position().x, first.x);
  EXPECT_FLOAT_EQ(explosion.transform().position().y, first.y);
  EXPECT_EQ(Alive(explosion), before) << "no second burst";
  // The places are about 9.5 units apart (9 across, 3 down), so a radius of 3 around the second
  // one does not reach the spot where the first burst was born.
  EXPECT_EQ(AliveAround(explosion, second, 3.0f), 0u);
  // Particles may have died during the three frames, so the count may be below the burst but not
  // above it.
  EXPECT_LE(Alive(explosion), burst);
  // Only that effect is busy: another one plays meanwhile.
  controller->PlayParticle(controller->Hit_A_Red, Place(second));
  EXPECT_TRUE(ParticleController::IsPlaying(*controller->Hit_A_Red));
  EXPECT_FLOAT_EQ(controller->Hit_A_Red->transform().position().x, second.x);

  // Once it is over the next request plays it where asked.
  Seconds(2.0);
  ASSERT_FALSE(ParticleController::IsPlaying(explosion));
  controller->PlayParticle(controller->smallExplosion, Place(second));
  EXPECT_FLOAT_EQ(explosion.transform().position().x, second.x);
  EXPECT_EQ(AliveAround(explosion, second, 0.01f), burst);
}

}  // namespace
