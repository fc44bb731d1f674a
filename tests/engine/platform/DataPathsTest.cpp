/*
 * Checks where the game looks for its two folders: the player's data folder, taken from an
 * override or the environment and created for the owner only, and the art folder, searched for
 * around the binary. The lookups that take their inputs as arguments are tested with tables; the
 * others read the real environment, which ScopedEnv sets and restores. The override is static, so
 * each test that sets one clears it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

// Keeps only the permission bits. A path that cannot be examined gives 0, which matches none of
// the modes expected below.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataPathsResolve, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/splitshot"},
      {nullptr, "/home/p", "/home/p/.local/share/splitshot"},
      {"", "/home/p", "/home/p/.local/share/splitshot"},
      {"relative/data", "/home/p", "/home/p/.local/share/splitshot"},  // XDG ignores relative paths
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(DataPaths::Resolve(c.xdg, c.home), std::filesystem::path(c.expected));
  }
  // With neither variable there is no fixed base to expect, so only the last folder is checked.
  EXPECT_EQ(DataPaths::Resolve(nullptr, nullptr).filename(), "splitshot");
}

TEST(DataPathsDir, OverrideWinsOverTheEnvironment) {
  TempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
  EXPECT_EQ(DataPaths::DataDir(), dir / "splitshot");
  // An override is the data folder itself: "splitshot" is not added to it, as it is to
  // XDG_DATA_HOME.
  DataPaths::SetOverride(dir / "custom");
  EXPECT_EQ(DataPaths::DataDir(), dir / "custom");
  DataPaths::ClearOverride();
  EXPECT_EQ(DataPaths::DataDir(), dir / "splitshot");
}

TEST(DataPathsEnsure, CreatesMissingFoldersOwnerOnly) {
  TempDir dir;
  // With a mask of 022 a folder made with default rights would come out as 0755, so 0700 shows
  // that the code asks for it. The mask belongs to the whole process and is restored before the
  // first ASSERT, which could leave the test early.
  const mode_t umaskBefore = umask(022);
  DataPaths::SetOverride(dir / "a" / "b" / "splitshot");
  const auto made = DataPaths::EnsureDataDir();
  DataPaths::ClearOverride();
  umask(umaskBefore);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*made, dir / "a" / "b" / "splitshot");
  EXPECT_EQ(ModeOf(*made), 0700u);
  EXPECT_EQ(ModeOf(dir / "a"), 0700u);
}

TEST(DataPathsEnsure, LeavesAnExistingFolderAsItIs) {
  TempDir dir;
  std::filesystem::create_directory(dir / "shared");
  // Set explicitly, since the mode given by create_directory depends on the current mask.
  chmod((dir / "shared").c_str(), 0755);
  EXPECT_TRUE(DataPaths::CreatePrivateFolder(dir / "shared"));
  EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
}

TEST(DataPathsEnsure, ReportsAFolderThatCannotBeMade) {
  TempDir dir;
  { std::ofstream(dir / "file") << "x"; }
  Log::Capture log;
  // The first path is itself a regular file, the second has a regular file as its parent. Each
  // must log one error, hence two lines in the end.
  for (const auto& bad : {dir / "file", dir / "file" / "splitshot"}) {
    SCOPED_TRACE(bad.string());
    DataPaths::SetOverride(bad);
    EXPECT_FALSE(DataPaths::EnsureDataDir().has_value());
  }
  DataPaths::ClearOverride();
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

// Art beside the binary, installed under ../share/splitshot, or the source tree; the variable wins.
TEST(DataPathsAssets, FindsTheArtWhereABuildOrAnInstallPutsIt) {
  TempDir dir;
  const auto make = [&](const std::filesystem::path& p) {
    std::filesystem::create_directories(dir / p / "ui");
  };
  make("portable/assets");
  make("prefix/share/splitshot");
  make("source");
  std::filesystem::create_directories(dir / "prefix" / "bin");
  std::filesystem::create_directories(dir / "bare");
  struct Case {
    const char* variable;
    const char* binary;
    const char* builtIn;
    std::filesystem::path expected;
  };
  // From prefix/bin, ../share/splitshot leads to prefix/share/splitshot. The folder bare holds no
  // art, so the built-in path decides, and with nowhere, which does not exist, the result is an
  // empty path. /chosen/art is never created here: the variable is taken without looking for the
  // folder.
  const Case cases[] = {
      {nullptr, "portable", "source", dir / "portable" / "assets"},
      {nullptr, "prefix/bin", "source", dir / "prefix" / "share" / "splitshot"},
      {"", "bare", "source", dir / "source"},
      {nullptr, "bare", "nowhere", {}},
      {"/chosen/art", "portable", "source", "/chosen/art"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.binary) + " / " + c.builtIn);
    EXPECT_EQ(DataPaths::FindAssets(c.variable, dir / c.binary, dir / c.builtIn), c.expected);
  }
}

TEST(DataPathsAssets, TheTestBinaryFindsTheSourceTreesArt) {
  EXPECT_TRUE(std::filesystem::exists(DataPaths::AssetDir() / "ui" / "logo.svg")) << DataPaths::AssetDir();
  EXPECT_FALSE(DataPaths::BinaryDir().empty());
}

}  // namespace
}  // namespace engine
