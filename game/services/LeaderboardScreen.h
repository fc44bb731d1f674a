#pragma once
// The leaderboard overlay: the best scores of one board with rank, score and date, or "No scores
// yet". Objects: "LeaderboardScreen" (root), "LeaderboardScreenPanel", "LeaderboardTitle",
// "LeaderboardSubtitle", "LeaderboardRow1".."LeaderboardRowN" with children "LeaderboardRowNRank",
// "...Score", "...Date", "...Mark" (whether its recording proves it: "verified", "not verified",
// "checking…" while its check runs) and "...Medal" for the first three, or "LeaderboardEmpty";
// "ServiceClose".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "services/GameServiceTypes.h"
#include "services/ReplayVerifier.h"

// Keeps the marks of the rows up to date while their checks run.
class LeaderboardMarks : public engine::BehaviourOf<LeaderboardMarks> {
 public:
  struct Row {
    ScoreEntry entry;
    engine::Ref<engine::Text> label;
    ReplayMark shown = ReplayMark::Checking;
  };
  std::vector<Row> rows;
  void Update() override;
};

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
