/*
 * Each score becomes a key, a remembered mark and at most one queued job. MarkOf adds jobs,
 * StartNext launches the front one as a child process, and Finish stores the outcome under the
 * same key. Poll has to be called repeatedly to drive this; WaitForChecks does so in a loop.
 */
#include "services/ReplayVerifier.h"

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/replay/ReplayFolder.h"

const char* MarkText(ReplayMark mark) {
  switch (mark) {
    case ReplayMark::Checking:
      return "checking\u2026";
    case ReplayMark::Verified:
      return "verified";
    case ReplayMark::NotVerified:
      return "not verified";
  }
  // Reached only by a value outside the enum. Without a default case a compiler can warn when a
  // new mark has no text.
  return "";
}

ReplayVerifier& ReplayVerifier::Get() {
  static ReplayVerifier verifier;
  return verifier;
}

void ReplayVerifier::SetDataDir(std::optional<std::filesystem::path> dataDir) {
  // Keys hold the recording's name but not its folder, so old marks would otherwise answer for a
  // file of the same name elsewhere.
  Reset();
  dataDir_ = std::move(dataDir);
}

// Marks and jobs must go together: a key left at Checking without its job would stay so for good.
void ReplayVerifier::Reset() {
  running_.reset();
  queue_.clear();
  known_.clear();
}

ReplayMark ReplayVerifier::MarkOf(const ScoreEntry& entry) {
  if (!dataDir_ || entry.replay.empty()) return ReplayMark::NotVerified;
  // A name edited to point anywhere but our folder is no proof, and nothing is run for it.
  const std::filesystem::path file = engine::ReplayFolder(*dataDir_).PathOf(entry.replay);
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return ReplayMark::NotVerified;
  // The file as it is now and the score as stored now: a change to either is checked afresh.
  const auto size = std::filesystem::file_size(file, ec);
  const auto written = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  const std::string key = entry.replay + "|" + std::to_string(entry.score) + "|" + std::to_string(size) +
                          "|" + std::to_string(written);
  const auto known = known_.find(key);
  if (known != known_.end()) return known->second;
  // Entered before the job runs, so asking again each frame queues it once.
  known_[key] = ReplayMark::Checking;
  queue_.push_back({key, file, entry.score});
  if (!running_) StartNext();
  return ReplayMark::Checking;
}

// Loops because a failed launch leaves running_ empty: that job is marked NotVerified and the next
// one is tried at once.
void ReplayVerifier::StartNext() {
  while (!running_ && !queue_.empty()) {
    current_ = std::move(queue_.front());
    queue_.pop_front();
    std::filesystem::path program = program_;
    if (program.empty()) {
      std::error_code ec;
      program = std::filesystem::read_symlink("/proc/self/exe", ec);
    }
    std::string error;
    running_ = engine::ChildProcess::Start({program.string(), "--verify", current_.file.string()}, error);
    if (!running_) {
      engine::Log::Info("A duel's recording cannot be checked (" + error + ")");
      known_[current_.key] = ReplayMark::NotVerified;
    }
  }
}

void ReplayVerifier::Finish(int code, const std::string& output) {
  // For a stored score of 120 the whole output must be 120 and one newline.
  const bool reproduced = code == 0 && output == std::to_string(current_.score) + "\n";
  known_[current_.key] = reproduced ? ReplayMark::Verified : ReplayMark::NotVerified;
  running_.reset();
}

void ReplayVerifier::Poll() {
  // A child without an exit code counts as -1, which Finish treats as a failure.
  if (running_ && running_->Poll()) Finish(running_->exitCode().value_or(-1), running_->output());
  if (!running_) StartNext();
}

void ReplayVerifier::WaitForChecks() {
  while (Busy()) {
    if (running_ && !running_->Poll()) {
      running_->Wait();
    }
    Poll();
  }
}
