#pragma once
// The values the local game service hands out: sign-in results, achievement states, stored scores.
#include <cstdint>
#include <string>

enum class SignInStatus { Success, Canceled, Failed };

// Stored as these numbers in the achievements table; a later report never lowers a state.
enum class AchievementState : int { Hidden = 0, Revealed = 1, Unlocked = 2 };

const char* ToString(AchievementState state);

struct ScoreEntry {
  std::int64_t score = 0;
  std::string at;      // local date-time of the report, "YYYY-MM-DD HH:MM:SS"
  std::string replay;  // the file name of its recording in the replays folder; empty for none
};

// One achievement as the player sees it: the configured texts and what was reported so far.
struct AchievementStatus {
  std::string id;
  std::string title;
  std::string description;
  AchievementState state = AchievementState::Hidden;
  double percent = 0;
  std::string at;  // when it was revealed, or unlocked; empty while hidden
};
