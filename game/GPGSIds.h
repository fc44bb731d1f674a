#pragma once
// The game service's identifiers for this game. Readable defaults; the real ones are configuration.
class GPGSIds {
 public:
  GPGSIds() = delete;

  static constexpr const char* achievement_complete_world_1 = "achievement_complete_world_1";
  static constexpr const char* achievement_10000_high_score = "achievement_10000_high_score";
  static constexpr const char* achievement_complete_level_2 = "achievement_complete_level_2";
  static constexpr const char* leaderboard_leaderboard_highscore = "leaderboard_leaderboard_highscore";
  static constexpr const char* achievement_complete_level_1 = "achievement_complete_level_1";
  static constexpr const char* achievement_5000_high_score = "achievement_5000_high_score";
};
