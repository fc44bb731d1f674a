#include "engine/core/TimeZone.h"

#include <algorithm>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t kDay = 86400;

// Local minus universal time at `instant`, in seconds.
std::int64_t OffsetAt(std::int64_t instant) {
  return LocalTimeAt(instant).seconds - instant;
}

}  // namespace

LocalDateTime LocalTimeAt(std::int64_t instant) {
  const std::time_t t = static_cast<std::time_t>(instant);
  std::tm local{};
  // Beyond what the C library can convert: universal time rather than nonsense.
  if (!localtime_r(&t, &local)) return {instant};
  return LocalDateTime::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                   local.tm_min, local.tm_sec);
}

std::int64_t InstantOf(LocalDateTime local) {
  // Changes of offset are months apart: the offsets a day either side are the only candidates.
  const std::int64_t before = OffsetAt(local.seconds - kDay);
  const std::int64_t after = OffsetAt(local.seconds + kDay);
  // No change near it (nearly always): both candidates are the same instant, whichever fits.
  if (before == after) return local.seconds - before;
  const std::int64_t withBefore = local.seconds - before;
  const std::int64_t withAfter = local.seconds - after;
  const bool beforeFits = OffsetAt(withBefore) == before;
  const bool afterFits = OffsetAt(withAfter) == after;
  if (beforeFits && afterFits) return std::min(withBefore, withAfter);
  if (afterFits) return withAfter;
  return withBefore;
}

}  // namespace engine
