// One fire-button frame's report to the daily missions, the event held fire sends sixty times a
// second: with slot 3 counting fire (a store write each time) and with no slot counting it. The
// real menu scene with an empty store in memory; debug lines off, as in a normal run.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "DailyMission.h"
#include "DailyMissionTable.h"
#include "automation/GameSetup.h"
#include "engine/app/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// range(0): the mission drawn for slot 3 (19 counts fire, 16 counts coins).
void BM_DailyMissionFireReport(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  ResetForNewRun(7);
  engine::PlayerPrefs::SetString(DailyMission::SavedGoalTime, "2026-06-01 12:00:00");
  const int missions[3] = {0, 7, static_cast<int>(state.range(0))};
  for (std::size_t i = 0; i < kDailySlots; ++i) {
    engine::PlayerPrefs::SetInt(DailySlotRules()[i].missionKey, missions[i]);
    // A day's first event adds its progress key; the steady state is what is measured.
    engine::PlayerPrefs::SetInt(DailySlotRules()[i].progressKey, 0);
  }
  // Its prize already paid: the one payment would be measured as part of the events otherwise.
  engine::PlayerPrefs::SetInt(DailySlotRules()[2].prizeKey, 1);
  RegisterGameScenes();
  StartMenu();
  engine::Runtime::Frame(1.0 / 60.0);
  DailyMission& daily = DailyMission::Instance();
  const long long before = BenchAllocationsSoFar();
  for (auto _ : state) daily.UnlockAchievements(DailyGoalsTasks::throwfire, 1);
  const long long after = BenchAllocationsSoFar();
  if (before >= 0 && after >= 0) {
    state.counters["allocs_per_event"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
  }
  benchmark::DoNotOptimize(daily.Progress[2]);
  engine::ResetEngine();
  engine::Log::SetEchoToStderr(true);
}
BENCHMARK(BM_DailyMissionFireReport)->Arg(19)->Arg(16);

}  // namespace
