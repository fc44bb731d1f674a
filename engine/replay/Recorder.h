#pragma once
// Records the run being played: the game says when a run is set up and when it has ended; in
// between, the frame loop's frame times and every input op, plus a digest of the play state each
// second of game time. Off unless the app turns it on (live play with a data folder), so tests and
// playbacks record nothing. Main thread only; nothing allocates per frame beyond the growing lists.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/Input.h"
#include "engine/replay/Recording.h"

namespace engine {

class Recorder final : public InputListener {
 public:
  static Recorder& Get();

  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }
  // The game's digest of the play state (points, clock, the actors), used here and by playback.
  void SetStateHash(std::function<std::uint64_t()> hash) { hash_ = std::move(hash); }
  std::uint64_t StateHash() const { return hash_ ? hash_() : 0; }
  // Adds the game's account of a run so far (its points) to the result of a run cut short.
  void SetSummary(std::function<void(nlohmann::ordered_json& result)> summary) {
    summary_ = std::move(summary);
  }
  // RESULT, for a run that stopped before its end (the app quit, another run was set up), with the
  // game's account of where it was cut and a mark saying so; playback rebuilds it alike to compare.
  nlohmann::ordered_json CutShort(nlohmann::ordered_json result) const;
  // Receives each finished recording with the name chosen for it at the run's start.
  void SetSink(std::function<void(Recording&&, const std::string& name)> sink) { sink_ = std::move(sink); }
  // Picks a file name for a run described by `run` (the app: a new name in the replays folder).
  void SetNamer(std::function<std::string(const nlohmann::ordered_json& run)> namer) {
    namer_ = std::move(namer);
  }

  // The game: a run was set up just now, inside this frame; recording starts when the frame ends.
  void BeginRun(nlohmann::ordered_json run);
  // The game: the run ended with RESULT in this frame; the recording is finished when it ends. Also
  // kept when not recording, so a playback can compare how its run ended.
  void EndRun(nlohmann::ordered_json result);
  // The frame loop, just before each frame: the time it is given.
  void FrameStarts(double seconds);
  // The app stops mid-run: what there is is kept, with RESULT.
  void Abandon(nlohmann::ordered_json result);
  void Reset();

  bool recording() const { return state_ != State::Idle; }
  // The file name of the run being recorded (empty when none): the leaderboard keeps it with a score.
  const std::string& currentName() const { return name_; }
  // The name of the last recording handed over (empty before the first): "Watch replay" plays it.
  const std::string& lastFinishedName() const { return lastFinished_; }
  // The result given to the last EndRun, and the frame it came in (counted from the run's start).
  const nlohmann::ordered_json& lastResult() const { return lastResult_; }

  void OnInput(const InputOp& op) override;
  void OnFrameCleared() override;

 private:
  enum class State { Idle, Arming, Recording, Ending };
  void Start();
  void Checkpoints(bool final);
  void Finish();

  bool enabled_ = false;
  State state_ = State::Idle;
  Recording rec_;
  std::vector<InputOp> pending_;
  std::string name_;
  std::string lastFinished_;
  double startTime_ = 0;
  std::uint32_t nextSecond_ = 1;
  nlohmann::ordered_json lastResult_;
  std::function<std::uint64_t()> hash_;
  std::function<void(nlohmann::ordered_json&)> summary_;
  std::function<void(Recording&&, const std::string&)> sink_;
  std::function<std::string(const nlohmann::ordered_json&)> namer_;
};

// Seconds of game time into a run, and whether a checkpoint falls due: shared by the recorder and
// the playback so both decide alike.
inline std::uint32_t DueSecond(double elapsed, std::uint32_t next) {
  return elapsed + 1e-9 >= static_cast<double>(next) ? static_cast<std::uint32_t>(elapsed + 1e-9) : 0;
}

}  // namespace engine
