/*
 * Draws numbers from one shared generator, so Seed fixes the sequence that Range and Value both
 * consume.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Both ends of this distribution are included: Range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Engine());
}

float Random::Value() {
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  return dist(Engine());
}

void Random::Seed(std::uint64_t seed) {
  Engine().seed(seed);
}

}  // namespace engine
