#pragma once
// The leaderboard overlay: the best scores of one board with rank, score and date, or "No scores
// yet". Objects: "LeaderboardScreen" (root), "LeaderboardScreenPanel", "LeaderboardTitle",
// "LeaderboardSubtitle", "LeaderboardRow1".."LeaderboardRowN" with children "LeaderboardRowNRank",
// "...Score", "...Date" (and "...Medal" for the first three), or "LeaderboardEmpty"; "ServiceClose".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "services/GameServiceTypes.h"

class LeaderboardScreen {
 public:
  static constexpr const char* kName = "LeaderboardScreen";
  static constexpr int kRows = 10;

  // `scores` best first; at most kRows are shown. `player` may be empty (signed out).
  static engine::GameObject* Build(std::string_view boardTitle, std::string_view player,
                                   const std::vector<ScoreEntry>& scores);
};

// 12345 -> "12,345": long numbers read at a glance.
std::string GroupThousands(std::int64_t value);
