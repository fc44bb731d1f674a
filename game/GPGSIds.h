#pragma once
// The game service's identifiers for this game. They are configuration: each name reads its value
// from the service's settings (services.json in the data folder) every time it is used, and the
// settings' defaults are the readable names below. Use as a string (`GPGSIds::x`) or call it
// (`GPGSIds::x()`).
//
// The leaderboard is the settings' leaderboard; the achievements are the settings' list by position,
// in the order the default file lists them: level 1, level 2, world 1, 5000, 10000. A list too
// short for a name leaves that name at its default.
#include <string>
#include <string_view>

class GameServiceId {
 public:
  enum class Slot { Leaderboard, Level1, Level2, World1, Score5000, Score10000 };

  constexpr explicit GameServiceId(Slot slot) : slot_(slot) {}
  // The configured identifier; valid until the service is opened again.
  const std::string& operator()() const;
  operator const std::string&() const { return (*this)(); }
  operator std::string_view() const { return (*this)(); }
  Slot slot() const { return slot_; }

 private:
  Slot slot_;
};

class GPGSIds {
 public:
  GPGSIds() = delete;

  using Slot = GameServiceId::Slot;
  static constexpr GameServiceId achievement_complete_world_1{Slot::World1};
  static constexpr GameServiceId achievement_10000_high_score{Slot::Score10000};
  static constexpr GameServiceId achievement_complete_level_2{Slot::Level2};
  static constexpr GameServiceId leaderboard_leaderboard_highscore{Slot::Leaderboard};
  static constexpr GameServiceId achievement_complete_level_1{Slot::Level1};
  static constexpr GameServiceId achievement_5000_high_score{Slot::Score5000};
};
