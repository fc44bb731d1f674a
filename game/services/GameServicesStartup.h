#pragma once
// Opening the game service on the data folder at start-up (after the preference store is open: the
// service keeps its tables in the same file).
#include <filesystem>

// Opens the local game service on DIR (its settings DIR/services.json, its tables in the
// preferences file). Returns whether a file backs it; otherwise it works in memory for this run.
bool OpenGameServices(const std::filesystem::path& dataDir);
