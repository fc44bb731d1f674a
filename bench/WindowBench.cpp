// The game in a real window beside bare SDL, each a process of its own started afresh, under an X
// display (run the bench under xvfb-run; without a display these benchmarks are skipped):
// - the first menu frame: the game started with a script that shows one frame and quits, against
//   a bare SDL program that opens a window, presents one cleared frame and quits. Timed from the
//   start of the process to the first frame presented (each announces it on a pipe), and to the
//   end of the process.
// - peak memory of level 30 at 1080p: the game full screen on a 1920 x 1080 display, the bot playing
//   level 30 for a few seconds, against bare SDL full screen drawing the same quads (recorded from
//   the game's own frame in this process) from textures of their own size.
// - each frame's time while level 30 opens in a 1280 x 720 window (in this process): the menu
//   shown for three seconds, then the world and the level picked as a player picks them. Once
//   with no rasters kept from an earlier run (the very first start), once after it (every start
//   after), both unpaced; then once paced by the display.
// The audio is SDL's dummy driver for both: the sound card is no part of the comparison.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/app/EngineReset.h"
#include "engine/render/BlitLog.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
  bool ok = false;
  double firstFrameMs = 0;  // to the first frame presented, as the program announces it
  double ms = 0;            // to the end of the process
  double peakMb = 0;
};

// Runs `argv` to its end: the time to its first presented frame (SPLITSHOT_FIRST_FRAME_FD, which
// both the game and the bare program honour), its wall time and its peak resident memory.
ProcessRun Run(const std::vector<std::string>& argv, const std::string& cacheDir = {}) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int announce[2];
  if (pipe(announce) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(announce[0]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game keeps rasters between runs in the user's cache folder: each benchmark has its own.
    if (!cacheDir.empty()) setenv("XDG_CACHE_HOME", cacheDir.c_str(), 1);
    setenv("SPLITSHOT_FIRST_FRAME_FD", std::to_string(announce[1]).c_str(), 1);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execv(args[0], args.data());
    _exit(127);
  }
  close(announce[1]);
  ProcessRun run;
  if (pid < 0) {
    close(announce[0]);
    return run;
  }
  char byte = 0;
  const bool announced = read(announce[0], &byte, 1) == 1;  // end of file when it exits without
  const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
  close(announce[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  run.ok = announced && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.firstFrameMs = first.count();
  run.ms = took.count();
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// A scratch folder for the game's data and scripts, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "splitshot-window-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  std::string dir() const { return dir_.string(); }

 private:
  fs::path dir_;
};

bool HaveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no X display: run the bench under xvfb-run -s '-screen 0 1920x1080x24'");
  return false;
}

// Pairs of runs, game then bare, alternating so that both see the same machine.
void Compare(benchmark::State& state, const std::vector<std::string>& game,
             const std::vector<std::string>& bare, int pairs, const std::string& cacheDir) {
  std::vector<double> gameFirst, bareFirst, gameMs, bareMs, gameMb, bareMb;
  for (auto _ : state) {
    for (int i = 0; i < pairs; ++i) {
      const ProcessRun g = Run(game, cacheDir), b = Run(bare);
      if (!g.ok || !b.ok) {
        state.SkipWithError(g.ok ? "the bare program failed" : "the game failed");
        return;
      }
      gameFirst.push_back(g.firstFrameMs);
      bareFirst.push_back(b.firstFrameMs);
      gameMs.push_back(g.ms);
      bareMs.push_back(b.ms);
      gameMb.push_back(g.peakMb);
      bareMb.push_back(b.peakMb);
    }
  }
  state.counters["game_first_frame_ms"] = Median(gameFirst);
  state.counters["bare_first_frame_ms"] = Median(bareFirst);
  state.counters["first_frame_ratio"] = Median(gameFirst) / Median(bareFirst);
  state.counters["game_process_ms"] = Median(gameMs);
  state.counters["bare_process_ms"] = Median(bareMs);
  state.counters["game_peak_mb"] = Median(gameMb);
  state.counters["bare_peak_mb"] = Median(bareMb);
  state.counters["memory_ratio"] = Median(gameMb) / Median(bareMb);
}

void BM_FirstMenuFrameWindowed(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  Scratch scratch;
  const std::string script = scratch.Write("first.txt", "frames 1\nquit\n");
  const std::string data = scratch.dir() + "/data", cache = scratch.dir() + "/cache";
  const std::vector<std::string> game{SPLITSHOT_GAME_PATH, "--data-dir", data, "--script", script};
  // The first start makes the store and the rasters kept between runs; measured are the starts
  // after it, as a player has them. The very first start is reported beside them.
  const ProcessRun cold = Run(game, cache);
  Compare(state, game, {SPLITSHOT_BARE_WINDOW_PATH, "first"}, 7, cache);
  state.counters["game_cold_first_frame_ms"] = cold.firstFrameMs;
}
BENCHMARK(BM_FirstMenuFrameWindowed)->Iterations(1)->Unit(benchmark::kMillisecond);

// The quads of one frame of level 30 a minute in, drawn at 1080p, as "x y w h" lines.
std::string RecordLevel30Quads() {
  bench::LevelAtOneMinute level(true);
  if (!level.error().empty()) return {};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::vector<engine::BlitRecord> quads;
  {
    engine::FrameDrawer drawer(renderer);
    engine::BlitLog::Start(&quads);
    drawer.Draw(engine::Viewport::Letterbox(1920, 1080));
    engine::BlitLog::Stop();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  std::string lines;
  for (const engine::BlitRecord& q : quads) {
    lines += std::to_string(std::lround(q.x)) + ' ' + std::to_string(std::lround(q.y)) + ' ' +
             std::to_string(std::max(1L, std::lround(q.w))) + ' ' +
             std::to_string(std::max(1L, std::lround(q.h))) + '\n';
  }
  return lines;
}

void BM_Level30WindowPeakMemory(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  Scratch scratch;
  const std::string quads = RecordLevel30Quads();
  if (quads.empty()) {
    state.SkipWithError("level 30 could not be recorded");
    return;
  }
  const std::string quadFile = scratch.Write("quads.txt", quads);
  const std::string script = scratch.Write("play.txt", "wait 6\nquit\n");
  const std::string data = scratch.dir() + "/data", cache = scratch.dir() + "/cache";
  Compare(state,
          {SPLITSHOT_GAME_PATH, "--fullscreen", "--level", "30", "--autoplay", "--seed", "1", "--data-dir",
           data, "--script", script},
          {SPLITSHOT_BARE_WINDOW_PATH, "quads", quadFile, "120"}, 5, cache);
}
BENCHMARK(BM_Level30WindowPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

// Wall time of every frame from the one that opens level 30 on, in a window of its own. Unpaced
// (no vsync) a frame's time is its own work, which must fit in a 60 Hz frame; paced, it also
// holds the wait for the display, so it is about 16 ms whatever the work and jitters around it.
std::vector<double> OpenLevel30InWindow(bool paced) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> frames;
  engine::Log::SetEchoToStderr(false);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, paced ? "1" : "0");
  auto renderer = engine::Renderer::Create({.width = 1280, .height = 720});
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, nullptr);
  if (!renderer) return frames;
  engine::StartEngineServices(true);
  ResetForNewRun(7);
  RegisterGameScenes();
  StartMenu();
  // The menu for three seconds, then the snow world's card and, a second later, level 30's
  // button, as a player picks a level. What the menu prepares meanwhile is waited for, so the
  // figures do not hang on the worker's pace on a busy machine.
  auto frame = [] { engine::Runtime::Frame(bench::kFrame); };
  for (int i = 0; i < 180; ++i) frame();
  UIController& ui = UIController::Instance();
  if (ui._mainMenuDialogModel) ui.MenuClose(&ui._mainMenuDialogModel->gameObject());
  if (engine::GameObject* card = engine::GameObject::Find("SnowWorldButton")) {
    if (auto* button = card->GetComponent<engine::Button>()) button->onClick.Invoke();
  }
  for (int i = 0; i < 50; ++i) frame();
  renderer->drawer()->textures().WaitForPrepared();
  for (int i = 0; i < 10; ++i) frame();
  StartLevelFromCommandLine(30);
  for (int i = 0; i < 90; ++i) {
    const auto start = Clock::now();
    frame();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  engine::ResetEngine();
  engine::StopEngineServices();
  renderer.reset();
  engine::Log::SetEchoToStderr(true);
  return frames;
}

void BM_LevelOpeningFramesWindowed(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  Scratch scratch;
  setenv("XDG_CACHE_HOME", (scratch.dir() + "/cache").c_str(), 1);
  std::vector<double> cold, warm, paced;
  for (auto _ : state) {
    cold = OpenLevel30InWindow(false);
    warm = OpenLevel30InWindow(false);
    paced = OpenLevel30InWindow(true);
  }
  unsetenv("XDG_CACHE_HOME");
  if (cold.empty() || warm.empty() || paced.empty()) {
    state.SkipWithError("no window could be opened");
    return;
  }
  auto over = [](const std::vector<double>& v) {
    return static_cast<double>(
        std::count_if(v.begin(), v.end(), [](double ms) { return ms > 1000.0 / 60.0; }));
  };
  state.counters["cold_max_frame_ms"] = *std::max_element(cold.begin(), cold.end());
  state.counters["cold_frames_over_16_7ms"] = over(cold);
  state.counters["warm_max_frame_ms"] = *std::max_element(warm.begin(), warm.end());
  state.counters["warm_frames_over_16_7ms"] = over(warm);
  state.counters["warm_median_frame_ms"] = Median(warm);
  // Paced by the display (warm): how the opening looks, the display's own jitter included.
  state.counters["paced_max_frame_ms"] = *std::max_element(paced.begin(), paced.end());
  state.counters["paced_median_frame_ms"] = Median(paced);
  // The opening frames one by one, as they came.
  for (std::size_t i = 0; i < 6; ++i) {
    state.counters["warm_frame" + std::to_string(i) + "_ms"] = warm[i];
    state.counters["cold_frame" + std::to_string(i) + "_ms"] = cold[i];
  }
}
BENCHMARK(BM_LevelOpeningFramesWindowed)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
