// The duel's frame at minute 1 alone, as BM_DuelHour samples it (player immune, bot playing): its
// first sample, where the most balls are out, without the hour around it, so that a profiler or an
// instruction count sees those frames and little else.
#include <benchmark/benchmark.h>

#include "GameRun.h"

namespace {

using bench::GameRun;

constexpr int kWarmFrames = 3000;  // BM_DuelHour's minute-1 sample starts here
constexpr int kMeasuredFrames = 600;

void BM_DuelMinuteOneFrame(benchmark::State& state) {
  GameRun run(0);
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  for (int i = 0; i < kWarmFrames && GameRun::Running(); ++i) {
    GameRun::KeepPlayerImmune();
    engine::Runtime::Frame(bench::kFrame);
  }
  bool ended = false;
  for (auto _ : state) {
    GameRun::KeepPlayerImmune();
    engine::Runtime::Frame(bench::kFrame);
    ended |= !GameRun::Running();
  }
  if (ended) state.SkipWithError("the duel ended although the player was immune");
}

}  // namespace

BENCHMARK(BM_DuelMinuteOneFrame)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
