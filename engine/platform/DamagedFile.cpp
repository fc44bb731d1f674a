/*
 * Renames a damaged database and its side files to a fresh timestamped name. The name is chosen
 * once and shared, so the side files still match the database by name. The database moves first,
 * and if that fails the side files are left alone.
 */
#include "engine/platform/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Clock.h"

namespace engine {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as a taken name.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// "YYYY-MM-DD HH:MM:SS" -> "YYYYMMDD-HHMMSS"
std::string Stamp() {
  std::string stamp;
  for (const char c : Clock::Now().ToString()) {
    if (c == ' ')
      stamp += '-';
    else if (c != '-' && c != ':')
      stamp += c;
  }
  return stamp;
}

}  // namespace

std::filesystem::path DamagedFileName(const std::filesystem::path& file) {
  const std::string base = ".damaged-" + Stamp();
  for (int attempt = 1;; ++attempt) {
    const std::string suffix = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    const std::filesystem::path candidate = WithSuffix(file, suffix);
    // rename replaces an existing file without asking, so a leftover log under the candidate's
    // name rules it out too.
    if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) &&
        !Exists(WithSuffix(candidate, "-shm"))) {
      return candidate;
    }
  }
}

std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file,
                                                          std::string& error) {
  const std::filesystem::path target = DamagedFileName(file);
  if (std::rename(file.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // A stale log or journal next to a fresh database would be read as part of it.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path from = WithSuffix(file, side);
    if (Exists(from) && std::rename(from.c_str(), WithSuffix(target, side).c_str()) != 0) {
      std::error_code ignored;
      // Last resort when the rename fails: the side file is deleted. An error here is ignored, as
      // the database itself has already moved.
      std::filesystem::remove(from, ignored);
    }
  }
  return target;
}

}  // namespace engine
