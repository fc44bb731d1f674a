#pragma once
// Runs the game: sets up the services, the scenes and the frame loop, windowed or headless,
// with or without an automation script.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/app/Options.h"

namespace engine {

struct GameHooks {
  std::function<void()> registerScenes;
  std::function<void()> startMenu;  // builds the first scene
  std::function<void(int level)> startLevel;
  std::function<void()> startDuel;
  std::function<void(nlohmann::ordered_json&)> dump;
  std::function<void()> startAutoplay;  // optional
  std::function<bool()> autoplayDone;   // optional: headless autoplay ends the run when true
  // Optional: the game's services on the data folder, or (nullopt) a throw-away store in memory for
  // playing a recording. Called after registerScenes.
  std::function<void(const std::optional<std::filesystem::path>& dataDir)> startServices;
  // Optional, for recordings: sets up a recorded run as it was set up (false: not a run it knows);
  // the digest of the play state; the recordings that must be kept (the leaderboard's).
  std::function<bool(const nlohmann::ordered_json& run)> startRecordedRun;
  std::function<std::uint64_t()> stateHash;
  std::function<void(nlohmann::ordered_json& result)> runSummary;  // a cut run's points
  std::function<std::set<std::string>()> keptReplays;
};

// Reads and checks the script at PATH ("-": from IN); nullopt, with the reason written to ERR, when
// it cannot be used.
std::optional<struct ScriptParse> LoadScript(const std::string& path, std::istream& in, std::ostream& err);

// Returns the process exit code.
int RunApp(const Options& options, const GameHooks& game, std::istream& scriptIn, std::ostream& out,
           std::ostream& err);

}  // namespace engine
