#pragma once
// A start-up timeline for profiling: with SPLITSHOT_STARTUP_TIMELINE set, each Mark writes one line
// to stderr, "startup <ms> <phase>", the time since the process was started. The variable may hold
// the starter's CLOCK_MONOTONIC in nanoseconds taken just before it started us, which makes the
// times include loading the program; any other value counts from the first Mark.
// Marks after the first presented frame are dropped: the timeline is about start-up only.
namespace engine::StartupTimeline {

void Mark(const char* phase);
// The first frame is on screen: this mark is the last.
void FirstFrameShown();

}  // namespace engine::StartupTimeline
