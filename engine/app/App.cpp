#include "engine/app/App.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/app/EngineReset.h"
#include "engine/app/Frontend.h"
#include "engine/app/ReplayRun.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StartupTimeline.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/ReplayFolder.h"

namespace engine {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

// Benchmarks time start-up to the first frame on screen: with SPLITSHOT_FIRST_FRAME_FD set, one
// byte goes to that descriptor once the first frame has been presented.
void AnnounceFirstFrame() {
  static bool announced = false;
  if (announced) return;
  announced = true;
  StartupTimeline::FirstFrameShown();
  const char* fd = std::getenv("SPLITSHOT_FIRST_FRAME_FD");
  if (!fd || !*fd) return;
  const char byte = 1;
  if (write(std::atoi(fd), &byte, 1) != 1) Log::Info("the first frame could not be announced");
}

// Every live run is recorded into the replays folder, which keeps the newest and the leaderboard's.
void StartRecording(const std::filesystem::path& dataDir, const GameHooks& game) {
  Recorder& recorder = Recorder::Get();
  const ReplayFolder folder(dataDir);
  recorder.SetNamer([folder](const nlohmann::ordered_json& run) {
    const auto name = run.find("name");
    return folder.NewName(name != run.end() && name->is_string() ? name->get<std::string>() : "run");
  });
  auto kept = game.keptReplays;
  recorder.SetSink([folder, kept](Recording&& recording, const std::string& name) {
    std::string error;
    if (!folder.Write(name, recording, &error)) {
      Log::Error("The replay of this run cannot be kept (" + error + ")");
      return;
    }
    Log::Info("Replay kept: " + (folder.dir() / name).string());
    folder.Prune(kept ? kept() : std::set<std::string>{});
  });
  recorder.SetEnabled(true);
}

// Window frame times go on the replay grid, the rounding carried into the next frame, so the time
// a recording keeps is exactly the time the frame was given.
class FrameTimeGrid {
 public:
  double Next(double seconds) {
    const double wanted = seconds + carry_;
    const double onGrid = std::round(wanted * kFrameTimeGrid) / kFrameTimeGrid;
    carry_ = wanted - onGrid;
    return onGrid;
  }

 private:
  double carry_ = 0;
};

}  // namespace

std::optional<ScriptParse> LoadScript(const std::string& path, std::istream& scriptIn, std::ostream& err) {
  std::optional<ScriptParse> script;
  const std::string shown = PrintableLine(path);
  if (path == "-") {
    script = ParseScript(scriptIn);
  } else {
    // A folder opens as a stream that reads as empty: it would run nothing and pass.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      err << "splitshot: the script '" << shown << "' is a folder, not a file\n";
      return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      err << "splitshot: cannot read the script '" << shown << "' (" << std::strerror(errno) << ")\n";
      return std::nullopt;
    }
    script = ParseScript(file);
  }
  if (!script->error.empty()) {
    err << "splitshot: bad script " << script->error << '\n';
    return std::nullopt;
  }
  return script;
}

int RunApp(const Options& options, const GameHooks& game, std::istream& scriptIn, std::ostream& out,
           std::ostream& err) {
  if (options.replay || options.verify) return RunPlayback(options, game, scriptIn, out, err);
  // The whole script is read and checked before anything else happens, so a bad line changes nothing.
  std::optional<ScriptParse> script;
  if (options.script) {
    script = LoadScript(*options.script, scriptIn, err);
    if (!script) return 2;
  }

  StartupTimeline::Mark("script read");
  Log::SetVerbose(options.verbose);
  if (options.seed) Random::Seed(*options.seed);
  if (options.dataDir) DataPaths::SetOverride(*options.dataDir);
  const auto dataDir = DataPaths::EnsureDataDir();
  if (dataDir) {
    Log::OpenFile(*dataDir);
    PlayerPrefs::Open(*dataDir);
    PlayerPrefs::FlushOnQuit();  // any exit path from here on writes what is pending
  }                              // else EnsureDataDir has said why, once
  StartupTimeline::Mark("data folder, log and preferences open");

  std::unique_ptr<Frontend> frontend = Frontend::Create(options);
  if (!frontend) {
    err << "splitshot: the window could not be opened\n";
    PlayerPrefs::Close();
    return 1;
  }

  ScriptHooks hooks;
  DumpHooks dumpHooks{game.dump, [&](nlohmann::ordered_json& ui) { frontend->DumpUi(ui); }};
  hooks.dump = [&] { return DumpState(dumpHooks); };
  hooks.screenshot = [&](const std::string& file) { return frontend->Screenshot(file); };
  hooks.key = [&](int key, bool down) { frontend->InjectKey(key, down); };
  hooks.pointer = [&](Vec2 p, bool down) { frontend->InjectPointer(p, down); };
  hooks.centreOf = [&](const GameObject& o) { return frontend->CentreOf(o); };
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(std::move(script->commands), hooks, out);
  // A script's opening seed and clock lines hold from the first frame (the day's missions are drawn there).
  if (runner) runner->ApplyOpeningSettings();

  if (game.stateHash) Recorder::Get().SetStateHash(game.stateHash);
  if (game.runSummary) Recorder::Get().SetSummary(game.runSummary);
  if (dataDir) StartRecording(*dataDir, game);
  game.registerScenes();
  if (game.startServices) game.startServices(dataDir);
  StartupTimeline::Mark("game services open");
  game.startMenu();
  StartupTimeline::Mark("menu scene asked for");
  // The menu's first frame runs before a level or duel is set up, as if chosen from the menu.
  Runtime::Frame(options.headless ? kHeadlessFrame : 1.0 / 60.0);
  AnnounceFirstFrame();  // in a window that frame is already on screen
  if (options.level) game.startLevel(options.level);
  if (options.duel) game.startDuel();
  if (options.autoplay && game.startAutoplay) game.startAutoplay();

  int code = 0;
  FrameTimeGrid grid;
  while (!Application::QuitRequested()) {
    const double dt = options.headless ? kHeadlessFrame : grid.Next(frontend->FrameSeconds());
    if (runner && !runner->finished()) {
      if (!runner->BeforeFrame(dt)) {
        if (!runner->error().empty()) {
          err << "splitshot: " << runner->error() << '\n';
          code = 1;
          break;
        }
        // A headless script ends the run when it ends; in a window the game goes on.
        if (options.headless || runner->quitRequested()) break;
      }
    } else if (options.headless && !options.autoplay) {
      break;  // nothing left to drive a headless run
    }
    if (!frontend->PumpEvents()) break;
    Recorder::Get().FrameStarts(dt);
    Runtime::Frame(dt);
    frontend->Present();
    AnnounceFirstFrame();
    if (options.headless && options.autoplay && !runner && game.autoplayDone && game.autoplayDone()) break;
  }

  Recorder::Get().Abandon({{"outcome", "quit"}});
  Recorder::Get().SetEnabled(false);
  Runtime::Quit();
  // Objects go while the window, the sound device and the gamepads they may hold are still open.
  ResetEngine();
  frontend.reset();
  PlayerPrefs::Close();
  Log::CloseFile();
  return code;
}

}  // namespace engine
