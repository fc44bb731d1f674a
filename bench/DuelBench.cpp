// A duel kept alive for an hour of game time: the real game headless, the bot playing (walking,
// firing, taking charges), the player immune so that nothing ends it. Every ten minutes of game time
// (and at minute 1) it measures the thirty seconds of whole frames up to it, how much of them the
// bot's own thinking takes (the runtime's share is the rest), the memory the process holds and what
// the physics world holds. Beside them, bare Box2D worlds with copies of the enabled bodies, stepped
// as ours steps: a following copy, made afresh from the game every half second of those thirty
// seconds and stepped that half second (its first step untimed: it finds the pairs the game's world
// has), and a settling copy of the world at their end left to itself for ten seconds, which drifts
// into other contacts than the game's. Flat over time means: the frame at minute 60 costs what it
// cost at minute 1, within 1.25x, and the memory stays within 10 %.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "BareBox2D.h"
#include "GameRun.h"

namespace {

using bench::GameRun;
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerMinute = 3600;
constexpr std::array<int, 7> kSampleMinutes = {1, 10, 20, 30, 40, 50, 60};
// Thirty seconds: a sample is only milliseconds of work, and ten seconds of it varied by 4-6 % from
// one run to the next.
constexpr int kSampleFrames = 1800;
constexpr int kBareSteps = 500;     // the settling copy's ten seconds in physics steps
constexpr int kFramesPerCopy = 30;  // the following copy is remade every half second
constexpr int kStepsPerCopy = 25;   // and steps that half second

struct Sample {
  double frameUs = 0, botUs = 0, bareFrameUs = 0, followingFrameUs = 0, rssMb = 0;
  double contacts = 0, bareContacts = 0, followingContacts = 0;  // touching, averaged
  double bodies = 0, bodiesInWorld = 0, objects = 0;
};

// Plays until `frame`; false when the duel ended.
bool PlayUntil(long long& frame, long long until) {
  for (; frame < until; ++frame) {
    GameRun::KeepPlayerImmune();
    engine::Runtime::Frame(bench::kFrame);
    if (!GameRun::Running()) return false;
  }
  return true;
}

// Thirty seconds of whole frames, and a following copy for the same seconds: every half second a
// copy of the world as it stands is stepped that half second, then the game plays it.
bool Measure(long long& frame, bench::BotShare& bot, Sample& out) {
  constexpr int kCopies = kSampleFrames / kFramesPerCopy;
  long long steps = 0;
  double frameUs = 0, followingUs = 0, live = 0, copied = 0;
  bot.Restart();
  for (int c = 0; c < kCopies; ++c) {
    const b2World& world = *engine::Physics2D::World();
    live += static_cast<double>(bench::TouchingContacts(world));
    {
      bench::BareCopy copy(world, false);
      // A fresh world finds all its pairs in its first step; the game's world has them already.
      copy.Step();
      const auto start = Clock::now();
      for (int i = 0; i < kStepsPerCopy; ++i) copy.Step();
      const std::chrono::duration<double, std::micro> took = Clock::now() - start;
      followingUs += took.count();
      copied += static_cast<double>(bench::TouchingContacts(copy.world()));
    }
    const auto start = Clock::now();
    for (int i = 0; i < kFramesPerCopy; ++i, ++frame) {
      GameRun::KeepPlayerImmune();
      engine::Runtime::Frame(bench::kFrame);
      steps += static_cast<long long>(engine::Runtime::FixedStepsLastFrame());
      if (!GameRun::Running()) return false;
    }
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    frameUs += took.count();
  }
  const double stepsPerFrame = static_cast<double>(steps) / kSampleFrames;
  out.frameUs = frameUs / kSampleFrames;
  out.botUs = bot.Microseconds() / kSampleFrames;
  out.followingFrameUs = followingUs / (kCopies * kStepsPerCopy) * stepsPerFrame;
  out.contacts = live / kCopies;
  out.followingContacts = copied / kCopies;

  const b2World& world = *engine::Physics2D::World();
  out.bodies = static_cast<double>(bench::EnabledBodies(world));
  out.bodiesInWorld = static_cast<double>(world.GetBodyCount());
  out.objects = static_cast<double>(engine::GameObject::LiveObjectCount());
  out.rssMb = bench::ProcStatusMb("VmRSS");

  // The settling copy: the world at the end of those seconds, left to itself for ten more.
  bench::BareCopy bare(world, false);
  const auto bareStart = Clock::now();
  for (int i = 0; i < kBareSteps; ++i) bare.Step();
  const std::chrono::duration<double, std::micro> bareTook = Clock::now() - bareStart;
  out.bareFrameUs = bareTook.count() / kBareSteps * stepsPerFrame;
  out.bareContacts = static_cast<double>(bench::TouchingContacts(bare.world()));
  return true;
}

void BM_DuelHour(benchmark::State& state) {
  for (auto _ : state) {
    GameRun run(0);
    if (!run.error().empty()) {
      state.SkipWithError(run.error().c_str());
      return;
    }
    const double marksUs = bench::BotShare::MarkCostMicroseconds();
    std::array<Sample, kSampleMinutes.size()> samples{};
    long long frame = 0;
    for (std::size_t i = 0; i < kSampleMinutes.size(); ++i) {
      if (!PlayUntil(frame, static_cast<long long>(kSampleMinutes[i]) * kFramesPerMinute - kSampleFrames) ||
          !Measure(frame, run.botShare(), samples[i])) {
        state.SkipWithError("the duel ended although the player was immune");
        return;
      }
    }
    for (std::size_t i = 0; i < kSampleMinutes.size(); ++i) {
      const std::string m = "m" + std::to_string(kSampleMinutes[i]) + "_";
      state.counters[m + "frame_us"] = samples[i].frameUs;
      state.counters[m + "ratio_to_bare"] = samples[i].frameUs / samples[i].bareFrameUs;
      state.counters[m + "ratio_to_following"] = samples[i].frameUs / samples[i].followingFrameUs;
      // The frame without the bot's thinking and the benchmark's marks around it: what the runtime
      // costs while a person plays.
      const double runtimeUs = samples[i].frameUs - samples[i].botUs - marksUs;
      state.counters[m + "bot_us"] = samples[i].botUs;
      state.counters[m + "runtime_frame_us"] = runtimeUs;
      state.counters[m + "runtime_ratio_to_following"] = runtimeUs / samples[i].followingFrameUs;
      state.counters[m + "runtime_ratio_to_bare"] = runtimeUs / samples[i].bareFrameUs;
      state.counters[m + "contacts"] = samples[i].contacts;
      state.counters[m + "bare_contacts"] = samples[i].bareContacts;
      state.counters[m + "following_contacts"] = samples[i].followingContacts;
      state.counters[m + "rss_mb"] = samples[i].rssMb;
      state.counters[m + "bodies"] = samples[i].bodies;
      state.counters[m + "bodies_in_world"] = samples[i].bodiesInWorld;
      state.counters[m + "objects"] = samples[i].objects;
    }
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    state.counters["bare_frame_us_m60"] = last.bareFrameUs;
    state.counters["following_frame_us_m60"] = last.followingFrameUs;
    state.counters["frame_growth"] = last.frameUs / first.frameUs;
    state.counters["runtime_frame_growth"] =
        (last.frameUs - last.botUs - marksUs) / (first.frameUs - first.botUs - marksUs);
    state.counters["marks_us"] = marksUs;
    state.counters["rss_growth"] = last.rssMb / first.rssMb;
    state.counters["peak_rss_mb"] = bench::ProcStatusMb("VmHWM");
  }
}

}  // namespace

// One iteration is the whole hour; every repetition starts a fresh game with the same seed.
BENCHMARK(BM_DuelHour)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);
