// One frame of level 30 a minute into play: the real game started headless as the scene tests start
// it (silent audio, no window, an empty store in memory, fixed seed), the level set up from the
// command line, its play button tapped by the autoplay bot, then 3600 frames of 1/60 s so that all
// its waves are out. Beside it the physics of that moment alone: our layer's step on the live game,
// and a bare Box2D world holding copies of the same bodies, so the ratio shows the layer's cost.
//
// Nothing may end the level while it is measured: its clock is stopped (level 30 is timed and its
// clock would end it at 60 s), and once the player's grace is over balls and enemies pass through it,
// as they do during the grace itself. With the bot the player walks and fires as in real play; idle,
// nothing is shot and the waves pile up.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BareBox2D.h"
#include "BenchSupport.h"
#include "GameRun.h"

namespace {

using bench::LevelAtOneMinute;
constexpr int kMeasuredFrames = 540;  // one wave interval of level 30 (9 s)
constexpr int kMeasuredSteps = 450;   // the same 9 s in physics steps

void CountAllocations(benchmark::State& state, long long before, const char* name) {
  const long long after = BenchAllocationsSoFar();
  if (before < 0 || after < 0) return;
  state.counters[name] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}

// Whole frames of the running level; range(0): 1 the bot plays, 0 nobody does. Beside them, in the
// same loop, the following copy: every half second a bare copy of the world as it stands is stepped
// that half second (its first step untimed), then the game plays it; the copies' time and
// allocations are kept out of the frame's.
void BM_Level30Frame(benchmark::State& state) {
  constexpr int kFramesPerCopy = 30, kStepsPerCopy = 25;
  LevelAtOneMinute level(state.range(0) != 0);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  bool ended = false;
  long long steps = 0, copySteps = 0, copyAllocations = 0;
  double worst = 0;  // a wave's frame makes its balls
  double copyContacts = 0;
  int copies = 0, batch = 0;
  std::chrono::duration<double, std::micro> total{}, following{};
  const double marksUs = bench::BotShare::MarkCostMicroseconds();
  level.botShare().Restart();
  const long long before = BenchAllocationsSoFar();
  BenchTraceAllocationsWhile(true);
  for (auto _ : state) {
    if (batch++ % kFramesPerCopy == 0) {
      state.PauseTiming();
      BenchTraceAllocationsWhile(false);
      const long long copyStart = BenchAllocationsSoFar();
      {
        bench::BareCopy copy(*engine::Physics2D::World(), false);
        copy.Step();  // a fresh world finds all its pairs in its first step; the game's has them
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStepsPerCopy; ++i) copy.Step();
        following += std::chrono::steady_clock::now() - start;
        copySteps += kStepsPerCopy;
        copyContacts += static_cast<double>(bench::TouchingContacts(copy.world()));
        ++copies;
      }
      copyAllocations += BenchAllocationsSoFar() - copyStart;
      BenchTraceAllocationsWhile(true);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    engine::Runtime::Frame(bench::kFrame);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    total += took;
    worst = std::max(worst, took.count() / 1000);
    steps += static_cast<long long>(engine::Runtime::FixedStepsLastFrame());
    ended |= !LevelAtOneMinute::Running();
  }
  BenchTraceAllocationsWhile(false);
  CountAllocations(state, before + copyAllocations, "allocs_per_frame");
  if (ended) {
    state.SkipWithError("the level ended while it was measured");
    return;
  }
  LevelAtOneMinute::Report(state);
  const double frames = static_cast<double>(state.iterations());
  const double frameUs = total.count() / frames;
  const double botUs = level.botShare().Microseconds() / frames;
  const double stepsPerFrame = static_cast<double>(steps) / frames;
  const double followingUs = following.count() / static_cast<double>(copySteps) * stepsPerFrame;
  state.counters["frame_us"] = frameUs;
  // The frame without the bot's thinking and without the benchmark's own marks around it.
  const double runtimeUs = frameUs - botUs - marksUs;
  state.counters["bot_us"] = botUs;
  state.counters["marks_us"] = marksUs;
  state.counters["runtime_frame_us"] = runtimeUs;
  state.counters["following_frame_us"] = followingUs;
  state.counters["following_contacts"] = copyContacts / copies;
  state.counters["ratio_to_following"] = frameUs / followingUs;
  state.counters["runtime_ratio_to_following"] = runtimeUs / followingUs;
  state.counters["worst_frame_ms"] = worst;
  state.counters["steps_per_frame"] = stepsPerFrame;
}

// Our physics layer's fixed step alone on the live game (contact handlers included).
void BM_Level30PhysicsStep(benchmark::State& state) {
  LevelAtOneMinute level(true);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  const long long before = BenchAllocationsSoFar();
  for (auto _ : state) engine::Physics2D::Step();
  CountAllocations(state, before, "allocs_per_step");
  LevelAtOneMinute::Report(state);
}

// A bare Box2D world holding the same bodies as the live game, stepped as ours steps; range(0): 1
// also holds the live world's disabled bodies (the spent balls), 0 only the enabled ones.
void BM_Level30BareBox2DStep(benchmark::State& state) {
  LevelAtOneMinute level(true);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  bench::BareCopy bare(*engine::Physics2D::World(), state.range(0) != 0);
  if (!bare.error().empty()) {
    state.SkipWithError(bare.error().c_str());
    return;
  }
  const long long before = BenchAllocationsSoFar();
  for (auto _ : state) bare.Step();
  CountAllocations(state, before, "allocs_per_step");
  state.counters["bodies"] = static_cast<double>(bench::EnabledBodies(bare.world()));
  state.counters["bodies_in_world"] = static_cast<double>(bare.world().GetBodyCount());
  state.counters["contacts"] = static_cast<double>(bench::TouchingContacts(bare.world()));
}

// The same bare world kept close to the game: the game plays on (untimed) and every half second the
// copy is made afresh from it, so its balls move as the game's do instead of settling on the floor
// (left alone for 9 s they pile up, and the bare world solves three times the contacts the game
// does). Only the bare steps are timed. range(0): the game it follows has the bot playing (1) or
// nobody (0), as BM_Level30Frame's.
void BM_Level30BareBox2DStepFollowing(benchmark::State& state) {
  constexpr int kStepsPerCopy = 25;
  LevelAtOneMinute level(state.range(0) != 0);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  std::unique_ptr<bench::BareCopy> bare;
  int left = 0;
  double contacts = 0;  // summed at the end of each copy's steps
  int copies = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      if (bare) contacts += static_cast<double>(bench::TouchingContacts(bare->world()));
      ++copies;
      for (int i = 0; i < 30; ++i) engine::Runtime::Frame(bench::kFrame);  // half a second
      bare = std::make_unique<bench::BareCopy>(*engine::Physics2D::World(), false);
      bare->Step();  // a fresh world finds all its pairs in its first step; the game's has them
      left = kStepsPerCopy;
      state.ResumeTiming();
    }
    bare->Step();
    --left;
  }
  contacts += static_cast<double>(bench::TouchingContacts(bare->world()));
  if (!LevelAtOneMinute::Running()) {
    state.SkipWithError("the level ended while it was measured");
    return;
  }
  state.counters["contacts"] = contacts / static_cast<double>(copies);
  state.counters["bodies"] = static_cast<double>(bench::EnabledBodies(bare->world()));
}

}  // namespace

// Every repetition starts the game afresh and, seeded and stepped alike, measures the same frames.
BENCHMARK(BM_Level30Frame)
    ->ArgName("bot")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level30PhysicsStep)
    ->Iterations(kMeasuredSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level30BareBox2DStepFollowing)
    ->ArgName("bot")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kMeasuredSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level30BareBox2DStep)
    ->ArgName("disabled")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
