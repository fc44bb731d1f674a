#pragma once
// The game's side of recordings: which run was set up, how it ended, the digest of the play state
// that playback compares, and setting a recorded run up again.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

// A level (1 to 30) or, with 0, a duel was set up just now.
void RecordRunStart(int level);
// The run ended: "completed", "failed", "duel" (its end) or "left" (the player left it unfinished).
void RecordRunEnd(const char* outcome);

// Adds the points so far to the result of a run stopped before its end.
void SummariseCutRun(nlohmann::ordered_json& result);

// Sets up a run as a recording describes it, as the command line would. False for an unknown one.
bool StartRecordedRun(const nlohmann::ordered_json& run);

// Points, the level clock, every ball's and enemy's place and state, the player's place.
std::uint64_t PlayStateHash();

// The recordings the leaderboard refers to: never pruned.
std::set<std::string> KeptReplays();
