/*
 * Checks the clock, the random source and the log through their static calls, without a fixture or
 * a frame loop. Their state is shared by the whole process, so each test first puts it in a known
 * condition: a set time, a seed or a drained list.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Clock;
using engine::LocalDateTime;

TEST(ClockTest, ParsesAndWritesLocalDateTimeExactly) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {{"2026-12-23 04:54:33", true},
                        {"2024-02-29 23:59:59", true},
                        {"2023-02-29 00:00:00", false},
                        {"2026-13-01 00:00:00", false},
                        {"2026-12-23 24:00:00", false},
                        {"2026-12-23T04:54:33", false},
                        {"garbage", false},
                        {"", false}};
  for (const Case& c : cases) {
    auto parsed = LocalDateTime::Parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->ToString(), c.text);
    }
  }
  // Seconds count from the start of 1970. 2026 is no leap year, so 28 February to 1 March is a
  // single day of 86400 s.
  EXPECT_EQ(LocalDateTime::FromFields(1970, 1, 1, 0, 0, 0).seconds, 0);
  EXPECT_EQ((LocalDateTime::FromFields(2026, 3, 1, 0, 0, 0).seconds -
             LocalDateTime::FromFields(2026, 2, 28, 0, 0, 0).seconds),
            86400);
}

TEST(ClockTest, ASetClockMovesOnlyWithTicksAndSteps) {
  Clock::Set(*LocalDateTime::Parse("2026-12-31 23:59:59"));
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-31 23:59:59");
  // Half a second does not show yet but is kept: the second half completes 23:59:59 and carries
  // into the new year.
  Clock::Tick(0.5);
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-31 23:59:59");
  Clock::Tick(0.5);
  EXPECT_EQ(Clock::Now().ToString(), "2027-01-01 00:00:00");
  Clock::Advance(-7200);
  EXPECT_EQ(Clock::Now().ToString(), "2026-12-31 22:00:00");
  // Gives up the set time, which would otherwise stay in force for later tests in this process.
  Clock::UseSystemClock();
  EXPECT_FALSE(Clock::IsSet());
}

TEST(RandomTest, SameSeedSameDrawsAndRangesStayInBounds) {
  engine::Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 7));
  engine::Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 7), first[static_cast<size_t>(i)]);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = engine::Random::Range(7, 16);
    ASSERT_GE(v, 7);
    ASSERT_LT(v, 16);
    // The upper bound is exclusive, so 15 is the highest draw from 7 to 16. With nine possible
    // values, 2000 draws make missing either end practically impossible.
    sawLow |= v == 7;
    sawHigh |= v == 15;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its lower bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(LogTest, CaptureSeesPlainAndErrorLinesAndRecentLinesDrain) {
  // Drops lines left by earlier code, so that the count of two below is exact.
  engine::Log::TakeRecent();
  engine::Log::Capture cap;
  engine::Log::Info("Ball Created");
  engine::Log::Error("something broke");
  EXPECT_TRUE(cap.Contains("Ball Created"));
  EXPECT_TRUE(cap.ContainsError("something broke"));
  // Contains passes over error lines; only ContainsError finds them.
  EXPECT_FALSE(cap.Contains("something broke"));
  auto recent = engine::Log::TakeRecent();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_TRUE(engine::Log::TakeRecent().empty());
}
