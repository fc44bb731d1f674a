#pragma once
// Local date and time for the game. Normally the system clock; a test or a script can set it,
// after which it advances only with the frames the game runs (and explicit steps). A set clock
// keeps a real instant, so moving it over a change of daylight-saving time reads as a real clock.
#include <cstdint>

#include "engine/core/LocalDateTime.h"

namespace engine {

class Clock {
 public:
  static LocalDateTime Now();
  // The same moment as a real instant (seconds since the epoch); spans are taken between these.
  static std::int64_t InstantNow();
  // Both keep the clock within LocalDateTime's range; a step that is not a number changes nothing.
  static void Set(LocalDateTime when);
  static void Advance(double seconds);
  // Called by the frame loop with the real frame time; moves a set clock along.
  static void Tick(double realSeconds);
  static void UseSystemClock();
  static bool IsSet();
};

}  // namespace engine
