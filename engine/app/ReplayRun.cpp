#include "engine/app/ReplayRun.h"

#include <SDL.h>

#include <ostream>

#include "engine/app/EngineReset.h"
#include "engine/app/Frontend.h"
#include "engine/app/HeadlessFrontend.h"
#include "engine/app/PrintableText.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/LocalDateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/replay/Playback.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/ReplayFolder.h"
#include "engine/replay/ReplayViewer.h"

namespace engine {
namespace {

constexpr double kMenuFrame = 1.0 / 60.0;

// The store as it was when the run started; nothing of it ever reaches a file.
void LoadThrowAwayStore(const nlohmann::ordered_json& store) {
  PlayerPrefs::OpenInMemory();
  for (const auto& [key, value] : store.items()) {
    if (value.is_number_integer()) {
      PlayerPrefs::SetInt(key, value.get<int>());
    } else if (value.is_string()) {
      PlayerPrefs::SetString(key, value.get<std::string>());
    }
  }
}

std::string Describe(const nlohmann::ordered_json& result) {
  return result.is_null() ? "no end" : result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Runs the script's next step for this picture; false once it has ended (quit, its end, a bad step).
bool ScriptStep(ScriptRunner* runner, double seconds, ReplayViewer& viewer) {
  if (!runner || runner->finished()) return true;
  if (runner->BeforeFrame(seconds)) return true;
  if (!runner->error().empty() || runner->quitRequested()) viewer.Leave();
  return false;
}

// Plays frames until the recording ends or differs. In a window the viewer paces them in real time.
void Play(Playback& playback, Frontend& frontend, ReplayViewer* viewer, ScriptRunner* runner) {
  double owed = 0;
  while (!playback.finished() && !Application::QuitRequested()) {
    if (!viewer) {
      playback.FeedNextFrame();
      Runtime::Frame(playback.NextFrameSeconds());
      playback.AfterFrame();
      continue;
    }
    const double real = frontend.FrameSeconds();
    ScriptStep(runner, real, *viewer);
    if (!frontend.PumpEvents() || viewer->leaveAsked()) return;
    owed = viewer->paused() ? 0 : owed + real * viewer->speed();
    // The last of the frames owed is drawn; those before it only run. Never more than a few per
    // picture, so a slow machine slows down instead of stalling.
    int budget = 4 * viewer->speed();
    bool ran = false;
    while (!playback.finished() && budget-- > 0 && owed >= playback.NextFrameSeconds() * 0.5) {
      owed -= playback.NextFrameSeconds();
      const bool drawLast = budget == 0 || owed < playback.NextFrameSeconds() * 0.5;
      Renderer::SetDrawing(drawLast);
      playback.FeedNextFrame();
      Runtime::Frame(playback.NextFrameSeconds());
      playback.AfterFrame();
      frontend.Present();
      ran = true;
    }
    if (owed > 1) owed = 0;
    Renderer::SetDrawing(true);
    viewer->SetProgress(playback.Progress(), playback.secondsPlayed(), playback.recording().Seconds());
    if (!ran) {
      // Paused: keep the picture (and its overlay) up to date without moving the game.
      if (Renderer* r = Renderer::Current()) {
        r->DrawFrame();
        r->Present();
      }
      SDL_Delay(10);
    }
  }
}

// After the recording: the game goes on with no input, so its result panel finishes counting.
void LingerUntilLeft(Frontend& frontend, ReplayViewer& viewer, ScriptRunner* runner) {
  while (!Application::QuitRequested() && frontend.PumpEvents() && !viewer.leaveAsked()) {
    const double real = frontend.FrameSeconds();
    if (!ScriptStep(runner, real, viewer) && viewer.leaveAsked()) return;
    Runtime::Frame(viewer.paused() ? 0 : real);
    frontend.Present();
  }
}

}  // namespace

int RunPlayback(const Options& options, const GameHooks& game, std::istream& scriptIn, std::ostream& out,
                std::ostream& err) {
  std::optional<ScriptParse> script;
  if (options.script) {
    script = LoadScript(*options.script, scriptIn, err);
    if (!script) return 2;
  }
  const std::string file = options.replay ? *options.replay : *options.verify;
  const std::string shown = PrintableLine(file);
  DecodedRecording decoded = ReadRecordingFile(file);
  if (!decoded.recording) {
    err << "splitshot: cannot play the replay '" << shown << "': " << decoded.error << '\n';
    return 2;
  }
  Recording& recording = *decoded.recording;
  if (recording.gameVersion != SPLITSHOT_VERSION) {
    Log::Info("The replay was recorded by version " + PrintableLine(recording.gameVersion) + " of the game");
  }
  if (!game.startRecordedRun || !game.startServices) {
    err << "splitshot: this build cannot play replays\n";
    return 2;
  }

  Log::SetVerbose(options.verbose);
  if (options.dataDir) DataPaths::SetOverride(*options.dataDir);  // the window's place; nothing else
  Recorder::Get().SetEnabled(false);
  if (game.stateHash) Recorder::Get().SetStateHash(game.stateHash);
  if (game.runSummary) Recorder::Get().SetSummary(game.runSummary);
  LoadThrowAwayStore(recording.store);
  if (const auto when = LocalDateTime::Parse(recording.clocks.localTime)) Clock::Set(*when);
  Random::Seed(recording.seed);

  std::unique_ptr<Frontend> frontend = Frontend::Create(options);
  if (!frontend) {
    err << "splitshot: the window could not be opened\n";
    PlayerPrefs::OpenInMemory();
    return 1;
  }
  std::optional<ReplayViewer> viewer;
  std::optional<ScriptRunner> runner;
  if (!options.headless) {
    viewer.emplace();
    frontend->WatchEvents([&](const SDL_Event& e) { viewer->HandleEvent(e); });
    if (script) {
      ScriptHooks hooks;
      hooks.dump = [] { return std::string("{}"); };
      hooks.screenshot = [&](const std::string& to) { return frontend->Screenshot(to); };
      hooks.key = [&](int key, bool down) {
        if (down) viewer->Press(static_cast<Key>(key));
      };
      hooks.pointer = [](Vec2, bool) {};
      hooks.centreOf = [](const GameObject& o) { return UiCentreOf(o); };
      runner.emplace(std::move(script->commands), hooks, out);
    }
  }

  game.registerScenes();
  game.startServices(std::nullopt);
  game.startMenu();
  Runtime::Frame(kMenuFrame);
  int code = 0;
  Playback playback(recording);
  playback.PrepareClocks();
  if (!game.startRecordedRun(recording.run)) {
    err << "splitshot: cannot play the replay '" << shown
        << "': it records a run this version does not know (" << Describe(recording.run) << ")\n";
    code = 2;
  } else {
    playback.Start();
    Play(playback, *frontend, viewer ? &*viewer : nullptr, runner ? &*runner : nullptr);
    nlohmann::ordered_json replayed = Recorder::Get().lastResult();
    std::string problem = playback.error();
    const bool complete = playback.framesPlayed() == playback.frameCount();
    // A run cut short has no end of its own; played to its last frame it is cut at the same place.
    if (complete && replayed.is_null() && recording.result.value("cutShort", false)) {
      replayed = Recorder::Get().CutShort({{"outcome", recording.result.value("outcome", "")}});
    }
    if (problem.empty() && complete && replayed != recording.result) {
      problem = "the run ends differently: recorded " + Describe(recording.result) + ", replayed " +
                Describe(replayed);
    }
    if (!problem.empty()) {
      err << "splitshot: " << problem << '\n';
      code = 1;
    } else if (!complete) {
      err << "splitshot: the replay was left before its end\n";
    } else if (options.verify) {
      const auto points = replayed.find("points");
      out << (points != replayed.end() ? points->dump() : "0") << '\n';
    } else {
      out << "The replay plays as recorded: " << Describe(replayed) << '\n';
    }
    if (viewer) {
      viewer->SetEnded(!problem.empty());
      viewer->SetProgress(playback.Progress(), playback.secondsPlayed(), playback.recording().Seconds());
      playback.Release();
      Input::SetPlaybackOnly(true);  // what the viewer's own keys do stays the viewer's
      if (complete || !problem.empty()) LingerUntilLeft(*frontend, *viewer, runner ? &*runner : nullptr);
      if (runner && !runner->error().empty()) {
        err << "splitshot: " << runner->error() << '\n';
        code = 1;
      }
    }
    playback.Release();
  }

  Runtime::Quit();
  viewer.reset();
  // As the app does: objects go while the window and the devices they may hold are still open.
  ResetEngine();
  frontend.reset();
  Clock::UseSystemClock();
  PlayerPrefs::OpenInMemory();  // drops the throw-away store; nothing was written
  return code;
}

}  // namespace engine
