#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/TimeZone.h"
#include "support/ScopedTimeZone.h"

namespace {

using engine::Clock;
using engine::InstantOf;
using engine::LocalDateTime;
using engine::LocalTimeAt;

LocalDateTime At(const char* text) {
  return *LocalDateTime::Parse(text);
}

// 2026-03-29 01:00 UTC and 2026-10-25 01:00 UTC: the changes of Central European time that year.
constexpr std::int64_t kSpringChange = 1774746000;
constexpr std::int64_t kAutumnChange = 1792890000;

TEST(TimeZoneTest, LocalTimesAndInstantsAcrossBothChangesOfTheYear) {
  testsupport::ScopedTimeZone zone(testsupport::kCentralEurope);
  struct Case {
    const char* local;
    std::int64_t instant;
  };
  const Case cases[] = {
      {"2026-03-29 01:59:59", kSpringChange - 1},  // the last second of winter time
      {"2026-03-29 03:00:00", kSpringChange},      // 02:00 becomes 03:00
      {"2026-10-25 02:59:59", kAutumnChange - 1},  // the first 02:59:59, still summer time
      {"2026-10-25 03:00:00", kAutumnChange + 3600}, {"2026-01-15 12:00:00", 1768474800},
      {"2026-07-15 12:00:00", 1784109600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    EXPECT_EQ(InstantOf(At(c.local)), c.instant);
    EXPECT_EQ(LocalTimeAt(c.instant).ToString(), c.local);
  }
  // The repeated hour reads as its first pass; the skipped one with winter time's offset.
  EXPECT_EQ(LocalTimeAt(kAutumnChange).ToString(), "2026-10-25 02:00:00");
  EXPECT_EQ(InstantOf(At("2026-10-25 02:00:00")), kAutumnChange - 3600);
  EXPECT_EQ(LocalTimeAt(InstantOf(At("2026-03-29 02:30:00"))).ToString(), "2026-03-29 03:30:00");
}

TEST(TimeZoneTest, ASetClockRunsInRealTimeOverAChangeOfTime) {
  testsupport::ScopedTimeZone zone(testsupport::kCentralEurope);
  Clock::Set(At("2026-03-29 01:59:00"));
  Clock::Advance(60);
  EXPECT_EQ(Clock::Now().ToString(), "2026-03-29 03:00:00");
  EXPECT_EQ(Clock::InstantNow(), kSpringChange);
  Clock::Set(At("2026-10-24 12:00:00"));
  const std::int64_t drawn = Clock::InstantNow();
  Clock::Advance(24 * 3600);
  // A real day later the wall clock shows an hour less.
  EXPECT_EQ(Clock::Now().ToString(), "2026-10-25 11:00:00");
  EXPECT_EQ(Clock::InstantNow() - drawn, 24 * 3600);
  // The range holds in local time, whatever the zone's offset.
  Clock::Advance(1e12);
  EXPECT_EQ(Clock::Now().ToString(), "9999-12-31 23:59:59");
  Clock::Advance(-1e12);
  EXPECT_EQ(Clock::Now().ToString(), "1970-01-01 00:00:00");
  Clock::UseSystemClock();
}

}  // namespace
