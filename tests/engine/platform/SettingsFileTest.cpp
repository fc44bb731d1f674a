/*
 * Checks how settings and log files are written, read and restricted: replacement through a
 * temporary named with ".new", owner-only permissions, a size limit on reading, and refusal of
 * links, folders and pipes. Each test plants its awkward case in its own temporary folder, calls
 * SettingsFile and then inspects the folder with plain file calls. The tests share only the small
 * helpers, so they can run in any order.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "engine/platform/SettingsFile.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

// lstat looks at the name itself and does not follow a link, so a link to a file with the right
// mode is not mistaken for that file. A missing file gives 0.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty, so compare
// with non-empty text to prove that it exists.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary that closes at the end of its statement, so the text is on file before
// the mode changes. The separate chmod is needed because the mode of a newly created file is cut
// by the umask.
void Plant(const std::filesystem::path& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  chmod(path.c_str(), mode);
}

TEST(SettingsFileTest, WriteCreatesOrReplacesTheFileOwnerOnlyAndLeavesNoTemporary) {
  TempDir dir;
  const auto file = dir / "settings.json";
  std::string error;
  ASSERT_TRUE(SettingsFile::Write(file, "first\n", &error)) << error;
  EXPECT_EQ(Contents(file), "first\n");
  EXPECT_EQ(ModeOf(file), 0600u);

  Plant(file, "old", 0644);  // written by an older version, readable by all
  ASSERT_TRUE(SettingsFile::Write(file, "second", &error)) << error;
  EXPECT_EQ(Contents(file), "second");
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.new"));
}

TEST(SettingsFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  std::string error;
  // Write does not create missing parent folders; it fails at making the temporary.
  EXPECT_FALSE(SettingsFile::Write(dir / "missing-folder" / "settings.json", "x", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;

  // A non-empty folder under the file's name cannot be renamed over.
  const auto file = dir / "blocked";
  std::filesystem::create_directories(file / "inside");
  EXPECT_FALSE(SettingsFile::Write(file, "x", &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  // The failure comes after the temporary was made, so Write has to remove it again.
  EXPECT_FALSE(std::filesystem::exists(dir / "blocked.new"));
}

TEST(SettingsFileTest, AStaleTemporaryLinkIsReplacedNotWrittenThrough) {
  TempDir dir;
  const auto elsewhere = dir / "elsewhere";
  Plant(elsewhere, "precious", 0644);
  std::filesystem::create_symlink(elsewhere, dir / "settings.json.new");
  // The link sits under the temporary's name. Opening it for writing in the ordinary way would
  // follow it and overwrite "elsewhere".
  ASSERT_TRUE(SettingsFile::Write(dir / "settings.json", "mine"));
  EXPECT_EQ(Contents(elsewhere), "precious");
  EXPECT_EQ(Contents(dir / "settings.json"), "mine");
}

TEST(SettingsFileTest, ReadReturnsRegularFilesUpToTheLimitOnly) {
  TempDir dir;
  Plant(dir / "small", "12345", 0600);
  std::filesystem::create_directories(dir / "folder");
  struct Case {
    const char* name;
    std::uintmax_t limit;
    bool readable;
    const char* reason;
  };
  // The limit is inclusive: the five bytes of "small" are read with limit 5 and refused with limit
  // 4. The empty reason is found in any string, so the first row puts no demand on the error text.
  const Case cases[] = {
      {"small", 5, true, ""},
      {"small", 4, false, "larger than 4 bytes"},
      {"absent", 100, false, "missing"},
      {"folder", 100, false, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto text = SettingsFile::Read(dir / c.name, c.limit, &error);
    EXPECT_EQ(text.has_value(), c.readable) << c.name;
    if (text) {
      EXPECT_EQ(*text, "12345");
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SettingsFileTest, EnsureOwnerOnlyCreatesOrRestrictsAndNeverFollowsALink) {
  TempDir dir;
  ASSERT_TRUE(SettingsFile::EnsureOwnerOnly(dir / "new.log"));
  EXPECT_EQ(ModeOf(dir / "new.log"), 0600u);

  Plant(dir / "old.log", "kept", 0644);
  ASSERT_TRUE(SettingsFile::EnsureOwnerOnly(dir / "old.log"));
  EXPECT_EQ(ModeOf(dir / "old.log"), 0600u);
  EXPECT_EQ(Contents(dir / "old.log"), "kept");

  Plant(dir / "target", "x", 0644);
  std::filesystem::create_symlink(dir / "target", dir / "link.log");
  EXPECT_FALSE(SettingsFile::EnsureOwnerOnly(dir / "link.log"));
  // The target keeps 0644, so the mode was not changed through the link before the refusal.
  EXPECT_EQ(ModeOf(dir / "target"), 0644u);
}

// A pipe planted under a settings or log name must not hold the game at start waiting for a writer.
TEST(SettingsFileTest, APipeUnderTheNameIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  const auto pipe = dir / "adverts.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string readError;
  std::string ownError;
  // Runs on another thread so that this one can watch the time. EnsureOwnerOnly is tried only if
  // Read refused the pipe, so a true result covers both.
  auto refused = std::async(std::launch::async, [&] {
    return !SettingsFile::Read(pipe, 100, &readError) && !SettingsFile::EnsureOwnerOnly(pipe, &ownError);
  });
  // Only a guard for the fault: a blocked open is let go by a writer, so the test ends and fails.
  while (refused.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "opening the pipe blocked";
    // A non-blocking open for writing fails at once when no reader waits, so the guard cannot hang
    // itself. The loop repeats because each of the two calls could block in turn.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  // get waits for the thread to finish, which makes the two error strings ready to be read here.
  EXPECT_TRUE(refused.get());
  EXPECT_NE(readError.find("not a regular file"), std::string::npos) << readError;
  EXPECT_NE(ownError.find("not a regular file"), std::string::npos) << ownError;
}

}  // namespace
}  // namespace engine
