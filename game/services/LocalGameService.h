#pragma once
// The game service of this game when no online one exists: a local profile, a leaderboard and
// achievements kept in the preferences file (see GameServiceDatabase), and screens of its own.
// One process-wide instance; everything runs on the main thread.
//
// Every result arrives through its callback at the start of the next frame (ServiceCallbackQueue),
// never inside the call, as an online service's would. The stored data, though, is updated at once:
// TopScores and StateOf see a report as soon as it returns.
//
// Until Open() the service works in memory with the default identifiers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/GameServiceIds.h"
#include "services/GameServiceTypes.h"

class GameServiceDatabase;

class LocalGameService {
 public:
  static LocalGameService& Get();

  // Starts afresh (signed out, inactive, nothing pending, no screen open) on DIR/prefs.sqlite3 and
  // the identifiers of DIR/services.json. A file that cannot be used is logged and the service works
  // in memory; returns whether a file backs it.
  bool Open(const std::filesystem::path& dataDir);
  // Starts afresh on an empty store in memory.
  void OpenInMemory(GameServiceIds ids = GameServiceIdsFile::Defaults());
  bool IsBackedByFile() const { return backedByFile_; }
  const GameServiceIds& Ids() const { return ids_; }

  // Makes this the game's active social platform. Calling it again changes nothing.
  void Activate();
  bool IsActive() const { return active_; }

  // Signs in to the local profile, named after the OS user ($USER, else "Player"). The callback gets
  // Success at the next frame; IsSignedIn() turns true just before.
  void Authenticate(std::function<void(SignInStatus)> callback);
  bool IsSignedIn() const { return signedIn_; }
  // The profile's name once signed in; empty before.
  const std::string& PlayerName() const { return playerName_; }

  // Keeps `score` on `board` with the local date-time and the recording of the run being played
  // (none outside a recorded run), signed in or not. The callback gets false for
  // a board that is not configured (and a log line) or a store that cannot be written.
  void ReportScore(std::int64_t score, std::string_view board, std::function<void(bool)> callback);
  // 0 reveals a hidden achievement, 100 (or more) unlocks it, anything between reveals it and keeps
  // the highest percent. Nothing ever lowers what was reached; an unlock keeps its first date-time.
  // The callback gets false for an id that is not configured (and a log line), a percent that is not
  // a number, or a store that cannot be written.
  void ReportProgress(std::string_view achievementId, double percent, std::function<void(bool)> callback);

  // Best first, equal scores in the order they came; at most n.
  std::vector<ScoreEntry> TopScores(std::string_view board, int n = 10) const;
  // The recordings any stored score refers to.
  std::set<std::string> ReplayNames() const;
  // Hidden for anything never reported.
  AchievementState StateOf(std::string_view achievementId) const;
  // Every configured achievement in the configured order, with what was reported for it.
  std::vector<AchievementStatus> AchievementList() const;

  // Opens the leaderboard overlay for `board` (none: the game's leaderboard), replacing any service
  // screen already open. A board that is not configured opens nothing (and logs a line). Returns the
  // overlay's root, or null.
  engine::GameObject* ShowLeaderboardUI(std::optional<std::string> board = std::nullopt);
  engine::GameObject* ShowAchievementsUI();
  // The open service screen, or null.
  engine::GameObject* OpenScreen() const { return screen_.get(); }

  LocalGameService(const LocalGameService&) = delete;
  LocalGameService& operator=(const LocalGameService&) = delete;

 private:
  LocalGameService();
  ~LocalGameService();
  void Restart(std::unique_ptr<GameServiceDatabase> database, GameServiceIds ids, bool backedByFile);
  void ReplaceScreen(engine::GameObject* screen);

  std::unique_ptr<GameServiceDatabase> database_;
  GameServiceIds ids_;
  bool backedByFile_ = false;
  bool active_ = false;
  bool signedIn_ = false;
  std::string playerName_;
  engine::Ref<engine::GameObject> screen_;
};
