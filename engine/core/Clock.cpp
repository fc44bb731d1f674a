#include "engine/core/Clock.h"

#include <cmath>
#include <ctime>

#include "engine/core/TimeZone.h"

namespace engine {
namespace {

struct ClockState {
  bool set = false;
  double instant = 0;  // seconds since the epoch while set
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

std::int64_t Clock::InstantNow() {
  const ClockState& s = State();
  if (s.set) return static_cast<std::int64_t>(std::floor(s.instant));
  return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDateTime Clock::Now() { return LocalTimeAt(InstantNow()); }

void Clock::Set(LocalDateTime when) {
  State().set = true;
  State().instant = static_cast<double>(InstantOf(when));
}

void Clock::Advance(double seconds) {
  ClockState& s = State();
  if (!s.set) {
    s.instant = static_cast<double>(InstantNow());
    s.set = true;
  }
  s.instant += seconds;
}

void Clock::Tick(double realSeconds) {
  if (State().set) State().instant += realSeconds;
}

void Clock::UseSystemClock() { State().set = false; }
bool Clock::IsSet() { return State().set; }

}  // namespace engine
