#pragma once
// A local civil date and time to the second, and its one text form "YYYY-MM-DD HH:MM:SS".
// Civil seconds are not instants: across a change of daylight-saving time two civil values are
// not a real span apart (see TimeZone.h for the instants).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds since 1970-01-01 00:00:00 of the same calendar (proleptic Gregorian, no zone).
struct LocalDateTime {
  std::int64_t seconds = 0;

  static constexpr std::size_t kTextLength = 19;  // "YYYY-MM-DD HH:MM:SS"

  // The range a set clock keeps to: 1970-01-01 00:00:00 to 9999-12-31 23:59:59, the dates the game's
  // four-digit texts can show.
  static LocalDateTime Earliest();
  static LocalDateTime Latest();

  static LocalDateTime FromFields(int year, int month, int day, int hour, int minute, int second);
  // "YYYY-MM-DD HH:MM:SS"; nullopt for any other text or an impossible date.
  static std::optional<LocalDateTime> Parse(std::string_view text);
  std::string ToString() const;

  friend bool operator==(LocalDateTime, LocalDateTime) = default;
};

}  // namespace engine
