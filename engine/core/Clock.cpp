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

// A set clock's instant, kept to the local times LocalDateTime's range allows. No zone is more than
// 14 hours off universal time, so only instants near either end need the zone's exact bounds.
double Clamped(double instant) {
  constexpr double kWidestOffset = 14 * 3600;
  static const double latestCivil = static_cast<double>(LocalDateTime::Latest().seconds);
  if (instant >= kWidestOffset && instant <= latestCivil - kWidestOffset) return instant;
  const double earliest = static_cast<double>(InstantOf(LocalDateTime::Earliest()));
  const double latest = static_cast<double>(InstantOf(LocalDateTime::Latest()));
  return instant < earliest ? earliest : instant > latest ? latest : instant;
}

}  // namespace

std::int64_t Clock::InstantNow() {
  const ClockState& s = State();
  if (s.set) return static_cast<std::int64_t>(std::floor(s.instant));
  return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDateTime Clock::Now() {
  return LocalTimeAt(InstantNow());
}

void Clock::Set(LocalDateTime when) {
  State().set = true;
  State().instant = Clamped(static_cast<double>(InstantOf(when)));
}

void Clock::Advance(double seconds) {
  ClockState& s = State();
  if (!s.set) {
    s.instant = static_cast<double>(InstantNow());
    s.set = true;
  }
  if (std::isfinite(seconds)) s.instant = Clamped(s.instant + seconds);
}

void Clock::Tick(double realSeconds) {
  ClockState& s = State();
  if (s.set && std::isfinite(realSeconds)) s.instant = Clamped(s.instant + realSeconds);
}

void Clock::UseSystemClock() {
  State().set = false;
}
bool Clock::IsSet() {
  return State().set;
}

}  // namespace engine
