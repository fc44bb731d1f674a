#pragma once
// Counters (coins, charges, points) stop at the 32-bit limits instead of wrapping round.
#include <cstdint>
#include <limits>

constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount) {
  const std::int64_t sum = value + amount;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}
