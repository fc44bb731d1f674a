#pragma once
// Local date and time for the game. Normally the system clock; a test or a script can set it,
// after which it advances only with the frames the game runs (and explicit steps).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local civil date and time to the second, as seconds since 1970-01-01 00:00:00 of the same
// calendar (no time zone involved, so spans are plain differences).
struct LocalDateTime {
  std::int64_t seconds = 0;

  // The range a set clock keeps to: 1970-01-01 00:00:00 to 9999-12-31 23:59:59, the dates the game's
  // four-digit texts can show.
  static LocalDateTime Earliest();
  static LocalDateTime Latest();

  static LocalDateTime FromFields(int year, int month, int day, int hour, int minute, int second);
  // "YYYY-MM-DD HH:MM:SS"; nullopt for any other text or an impossible date.
  static std::optional<LocalDateTime> Parse(std::string_view text);
  std::string ToString() const;
};

class Clock {
 public:
  static LocalDateTime Now();
  // Both keep the clock within LocalDateTime's range; a step that is not a number changes nothing.
  static void Set(LocalDateTime when);
  static void Advance(double seconds);
  // Called by the frame loop with the real frame time; moves a set clock along.
  static void Tick(double realSeconds);
  static void UseSystemClock();
  static bool IsSet();
};

}  // namespace engine
