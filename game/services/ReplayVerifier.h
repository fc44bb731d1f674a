#pragma once
// Whether a leaderboard score is proved by its recording: the game runs itself again with
// `--verify FILE`, which re-simulates the run headless and prints its points, and a score counts as
// verified only when that run reproduces and its points equal the score stored. Nothing of the
// answer is stored: each start of the game checks again, so editing the store or the file can only
// ever turn a mark to "not verified". One check runs at a time, in its own process.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ChildProcess.h"
#include "services/GameServiceTypes.h"

enum class ReplayMark { Checking, Verified, NotVerified };
// "checking…", "verified", "not verified".
const char* MarkText(ReplayMark mark);

class ReplayVerifier {
 public:
  static ReplayVerifier& Get();

  // The program that re-simulates; the running one unless set (tests name the game's binary).
  void SetProgram(std::filesystem::path program) { program_ = std::move(program); }
  // The data folder whose replays folder the stored names are in; none: no score verifies.
  void SetDataDir(std::optional<std::filesystem::path> dataDir);
  // What is known of ENTRY now; the first time, its check is queued.
  ReplayMark MarkOf(const ScoreEntry& entry);
  // Once a frame while marks are shown: collects a finished check, starts the next.
  void Poll();
  bool Busy() const { return running_ || !queue_.empty(); }
  // Blocks until every queued check has ended (tests; a game frame polls instead).
  void WaitForChecks();
  void Reset();

 private:
  struct Job {
    std::string key;
    std::filesystem::path file;
    std::int64_t score = 0;
  };
  void StartNext();
  void Finish(int code, const std::string& output);

  std::filesystem::path program_;
  std::optional<std::filesystem::path> dataDir_;
  std::map<std::string, ReplayMark> known_;
  std::deque<Job> queue_;
  std::unique_ptr<engine::ChildProcess> running_;
  Job current_;
};
