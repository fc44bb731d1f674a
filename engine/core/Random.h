#pragma once
// The game's uniform integer draw. Seeded from the system at start; a test or `--seed` fixes it.
#include <cstdint>

namespace engine {

class Random {
 public:
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [0, 1).
  static float Value();
  static void Seed(std::uint64_t seed);
};

}  // namespace engine
