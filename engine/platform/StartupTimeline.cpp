/*
 * Prints elapsed milliseconds from one State built on first use: that call reads the environment
 * and fixes the origin, and later marks subtract it from the same monotonic clock.
 */
#include "engine/platform/StartupTimeline.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace engine::StartupTimeline {
namespace {

long long NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct State {
  bool on = false;
  bool done = false;
  long long originNs = 0;
};

State& Get() {
  static State state = [] {
    State s;
    const char* value = std::getenv("SPLITSHOT_STARTUP_TIMELINE");
    if (!value || !*value) return s;
    s.on = true;
    char* end = nullptr;
    const long long origin = std::strtoll(value, &end, 10);
    const long long now = NowNs();
    // Only a time in the recent past is a starter's clock; "1" and the like count from here.
    s.originNs =
        (*end == '\0' && origin > 0 && origin <= now && now - origin < 60'000'000'000LL) ? origin : now;
    return s;
  }();
  return state;
}

}  // namespace

void Mark(const char* phase) {
  State& s = Get();
  if (!s.on || s.done) return;
  // With an origin of 5,000,000,000 ns and a clock at 5,012,340,000 ns this prints 12.34.
  std::fprintf(stderr, "startup %8.2f %s\n", static_cast<double>(NowNs() - s.originNs) / 1e6, phase);
}

void FirstFrameShown() {
  // Marked before `done` is set, because Mark drops everything afterwards.
  Mark("first frame presented");
  Get().done = true;
}

}  // namespace engine::StartupTimeline
