#pragma once
// What the command line needs from the game: its scenes, the game service, and the ways into play.
#include <cstdint>
#include <filesystem>

// Registers the menu (0) and level (1) scenes.
void RegisterGameScenes();
// Builds the menu scene, the first scene of every run.
void StartMenu();
// Opens the game service on the data folder (after the preference store, whose file it shares),
// the advert network on its settings there, and reads the settings panel's links from there.
void StartGameServices(const std::filesystem::path& dataDir);
// As if level N (1 to 30) had been chosen from its world's level screen, or the duel from the main
// menu: the start-level screen (or the duel screen) shows, and its play button starts play.
void StartLevelFromCommandLine(int level);
void StartDuelFromCommandLine();

// Everything afresh, as a new run of the app: the engine's one reset (engine::ResetEngine), then the
// game's own: an empty store kept in memory, the local services in memory, the default links and
// the random draw seeded. The starting point of the end-to-end tests, the benchmarks and replays.
void ResetForNewRun(std::uint64_t seed);
