/*
 * Works out where data is written and where art is read. DataDir derives the data folder anew on
 * each call, from the override or else the environment, and EnsureDataDir also creates it. The
 * asset folder is searched for once, on the first AssetDir call, and kept for the life of the
 * process. Resolve and FindAssets hold the rules and take the environment's values as arguments.
 */
#include "engine/platform/DataPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

bool IsSet(const char* value) {
  return value != nullptr && value[0] != '\0';
}

// HOME can be missing under some service managers; the password database still knows.
std::filesystem::path HomeFallback() {
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && IsSet(entry->pw_dir)) {
    return entry->pw_dir;
  }
  return std::filesystem::current_path();
}

}  // namespace

void DataPaths::SetOverride(const std::filesystem::path& dir) {
  Override() = dir;
}

std::filesystem::path DataPaths::Resolve(const char* xdgDataHome, const char* home) {
  if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / "splitshot";
  }
  const std::filesystem::path base = IsSet(home) ? std::filesystem::path(home) : HomeFallback();
  return base / ".local" / "share" / "splitshot";
}

std::filesystem::path DataPaths::DataDir() {
  if (!Override().empty()) return Override();
  return Resolve(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool DataPaths::CreatePrivateFolder(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  for (const auto& part : dir.lexically_normal()) {
    partial /= part;
    // The root cannot be created, and a trailing slash yields an empty last part: for "/a/b/" only
    // "/a" and "/a/b" reach mkdir.
    if (part.empty() || part == partial.root_path()) continue;
    if (mkdir(partial.c_str(), 0700) == 0) {
      // mkdir honours the umask; the folder must be exactly owner-only.
      chmod(partial.c_str(), 0700);
      continue;
    }
    // An existing entry of any kind is let through: a plain file in the middle makes the next
    // mkdir fail, and one at the end is caught by the stat below.
    if (errno != EEXIST) return false;
  }
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  // EnsureDataDir prints errno, and the stat that succeeded gives no reason, so one is set here.
  errno = ENOTDIR;
  return false;
}

std::filesystem::path DataPaths::BinaryDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path DataPaths::FindAssets(const char* variable, const std::filesystem::path& binaryDir,
                                            const std::filesystem::path& builtIn) {
  std::error_code ec;
  // A variable that is set is the player's explicit choice: it is used even when wrong, so the
  // error names it rather than quietly showing other art.
  if (IsSet(variable)) return std::filesystem::path(variable);
  if (!binaryDir.empty()) {
    for (const std::filesystem::path& candidate :
         {binaryDir / "assets", binaryDir / ".." / "share" / "splitshot"}) {
      // The ui subfolder is required so that an unrelated folder named assets is not taken. The
      // result is tidied: /opt/g/bin/../share/splitshot becomes /opt/g/share/splitshot.
      if (std::filesystem::is_directory(candidate / "ui", ec)) return candidate.lexically_normal();
    }
  }
  if (!builtIn.empty() && std::filesystem::is_directory(builtIn, ec)) return builtIn;
  return {};
}

const std::filesystem::path& DataPaths::AssetDir() {
  // The lambda runs once, so its message is logged once and later changes to SPLITSHOT_ASSETS have
  // no effect. A wrong variable is logged as an error but still returned, so callers can receive a
  // path that is not a folder, or an empty one when nothing was found.
  static const std::filesystem::path dir = [] {
    const std::filesystem::path binary = BinaryDir();
    std::filesystem::path found = FindAssets(std::getenv("SPLITSHOT_ASSETS"), binary, SPLITSHOT_ASSET_DIR);
    std::error_code ec;
    if (found.empty() || !std::filesystem::is_directory(found, ec)) {
      Log::Error("the game's art was not found (tried $SPLITSHOT_ASSETS, " + (binary / "assets").string() +
                 ", " + (binary / ".." / "share" / "splitshot").lexically_normal().string() + " and " +
                 SPLITSHOT_ASSET_DIR + "); set SPLITSHOT_ASSETS to the folder that holds it");
    } else {
      Log::Debug("assets from " + found.string());
    }
    return found;
  }();
  return dir;
}

std::optional<std::filesystem::path> DataPaths::EnsureDataDir() {
  const std::filesystem::path dir = DataDir();
  if (CreatePrivateFolder(dir)) return dir;
  Log::Error("cannot create the data folder " + dir.string() + " (" + std::strerror(errno) +
             "); progress is kept for this run only: choose another folder with --data-dir");
  return std::nullopt;
}

}  // namespace engine
