#pragma once
// Where the game keeps its files: the --data-dir folder if given, else $XDG_DATA_HOME/splitshot,
// else $HOME/.local/share/splitshot.
#include <filesystem>
#include <optional>

namespace engine {

class DataPaths {
 public:
  // --data-dir. An empty path clears the override.
  static void SetOverride(const std::filesystem::path& dir);
  static void ClearOverride() { SetOverride({}); }

  // The data folder; nothing is created. Reads the environment on every call.
  static std::filesystem::path DataDir();
  // The same rule on given values (null or empty meaning unset), so it can be checked without
  // touching the process environment. A relative XDG_DATA_HOME is ignored, as XDG asks.
  static std::filesystem::path Resolve(const char* xdgDataHome, const char* home);

  // DataDir(), created with its missing parents if needed. nullopt (and an error line) on failure.
  static std::optional<std::filesystem::path> EnsureDataDir();
  // Creates DIR and its missing parents owner-only (0700); existing folders are left as they are.
  static bool CreatePrivateFolder(const std::filesystem::path& dir);
};

}  // namespace engine
