#pragma once
// Where the game keeps its files: the --data-dir folder if given, else $XDG_DATA_HOME/splitshot,
// else $HOME/.local/share/splitshot. And where it finds its art: $SPLITSHOT_ASSETS, else an assets
// folder beside the binary, else ../share/splitshot from the binary (an installed game), else the
// source tree it was built from.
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

  // The asset folder, found once and then remembered. Logs where it was found, or an error naming
  // the places tried when none holds the art.
  static const std::filesystem::path& AssetDir();
  // The same search on given values: the variable (null or empty meaning unset), the binary's
  // folder, the folder the build knew. Empty when no candidate is a folder.
  static std::filesystem::path FindAssets(const char* variable, const std::filesystem::path& binaryDir,
                                          const std::filesystem::path& builtIn);
  // The folder of the running binary; empty when the system cannot say.
  static std::filesystem::path BinaryDir();
};

}  // namespace engine
