#pragma once
// Moving a damaged database out of the way, with its -wal, -shm and -journal files, so the player (or a
// developer) can still look at it and nothing is silently overwritten.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// "FILE.damaged-YYYYMMDD-HHMMSS" from engine::Clock::Now(); "-2", "-3"... when that name is taken.
std::filesystem::path DamagedFileName(const std::filesystem::path& file);

// Renames FILE (and FILE-wal, -shm, -journal when present) to DamagedFileName(FILE) (plus the
// same endings).
// Returns the new name of FILE, or nullopt with the reason in `error` when FILE could not be moved.
std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file,
                                                          std::string& error);

}  // namespace engine
