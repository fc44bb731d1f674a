#pragma once
// Where the local game service keeps its scores, achievements and profile: tables of their own in
// the preferences file, on a connection of their own, opened with the same guarantees as the
// preference store's. Every write is one statement (so one short transaction) and the preference
// store's saves are short too, so the two connections only ever wait on each other briefly (busy
// timeout). Values are always bound, never part of the SQL.
//
//   leaderboard(board TEXT, score INTEGER, at TEXT, replay TEXT) one row per reported score, with
//                                                                the file name of its recording
//   achievements(id TEXT PRIMARY KEY, state INTEGER, percent REAL, at TEXT)
//   profile(name TEXT PRIMARY KEY, created TEXT, last_sign_in TEXT)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SqlDatabase.h"
#include "services/GameServiceTypes.h"

class GameServiceDatabase {
 public:
  struct Achievement {
    AchievementState state = AchievementState::Hidden;
    double percent = 0;
    std::string at;
  };

  // FILE, created if missing. Null (with the reason) when it cannot be opened, fails its check, may
  // not be written or holds tables of another layout; nothing is written to such a file, and moving
  // a damaged one aside is the preference store's call.
  static std::unique_ptr<GameServiceDatabase> OpenFile(const std::filesystem::path& file,
                                                       std::string& reason);
  // A private database in memory, same tables.
  static std::unique_ptr<GameServiceDatabase> OpenMemory(std::string& reason);

  // All false on failure, with the reason in LastError().
  bool AddScore(std::string_view board, std::int64_t score, std::string_view at,
                std::string_view replay = "");
  // Every recording a score refers to.
  std::set<std::string> ReplayNames() const;
  // Merges a report into the stored row: the state and the percent only go up, and `at` changes only
  // when the state does.
  bool MergeAchievement(std::string_view id, AchievementState state, double percent, std::string_view at);
  bool TouchProfile(std::string_view name, std::string_view at);

  // Best first; equal scores in the order they were reported.
  std::vector<ScoreEntry> TopScores(std::string_view board, int count) const;
  // nullopt when nothing was reported for `id` (or it cannot be read).
  std::optional<Achievement> FindAchievement(std::string_view id) const;

  std::string LastError() const;

 private:
  GameServiceDatabase() = default;
  static std::unique_ptr<GameServiceDatabase> Adopt(engine::SqlDatabase::Opened opened,
                                                    std::unique_ptr<GameServiceDatabase> database,
                                                    std::string& reason);
  static engine::SqlDatabase::OpenSteps Steps(GameServiceDatabase& database);
  bool Prepare(engine::SqlDatabase& db);

  std::unique_ptr<engine::SqlDatabase> db_;  // first: the statements below are finalised before it closes
  // Queries change only the statement's cursor, which is reset before they return.
  mutable engine::SqlStatement addScore_, topScores_, replayNames_, mergeAchievement_, findAchievement_,
      touchProfile_;
};
