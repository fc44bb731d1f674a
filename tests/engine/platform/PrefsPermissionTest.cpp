// A preferences file this user may not write, or not even read (left by a run under another user,
// or in a read-only folder), is not damaged: one clear line names it and says what to do, the file
// stays exactly where and as it is, what can be read is shown, and play goes on without saving.
//
// The store is opened in a child process that is not root (root passes every permission check), so
// the file truly belongs to someone else there.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

constexpr int kNobody = 65534;
constexpr int kCannotDropRoot = 77;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Listing(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// What the store made of the folder, as seen from inside the child.
struct Seen {
  bool backedByFile = true;
  int coins = -1;
  std::string levelData;
  int errorLines = 0;
  std::string firstLine;
  bool dropped = true;
};

// Opens the store on DIR in a child process that is not root, then tries a write and a save.
Seen OpenAsAnotherUser(const std::filesystem::path& dir) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(kCannotDropRoot);
    }
    std::string report;
    {
      Log::Capture log;
      PrefsStore store;
      const bool backed = store.Open(dir);
      int errors = 0;
      std::string first;
      for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        if (errors++ == 0) first = line.text;
      }
      report = std::string(backed ? "1" : "0") + "\n" + std::to_string(store.GetInt("Coins", -1)) + "\n" +
               std::to_string(errors) + "\n" + store.GetString("LevelData") + "\n" + first + "\n";
      // Play goes on: a coin earned, saved (nowhere), and the run ends.
      store.SetInt("Coins", 99);
      store.Save();
      store.Close();
    }
    const ssize_t written = write(pipeEnds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Seen seen;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot) return seen;
  seen.dropped = false;
  std::istringstream lines(report);
  std::string backed, coins, errors;
  std::getline(lines, backed);
  std::getline(lines, coins);
  std::getline(lines, errors);
  std::getline(lines, seen.levelData);
  std::getline(lines, seen.firstLine);
  seen.backedByFile = backed == "1";
  seen.coins = coins.empty() ? -1 : std::stoi(coins);
  seen.errorLines = errors.empty() ? -1 : std::stoi(errors);
  return seen;
}

struct AccessCase {
  const char* name;
  mode_t fileMode;
  mode_t folderMode;
  bool readable;
  const char* says;  // in the one line
};

TEST(PrefsPermissionTest, AFileThisUserMayNotWriteIsLeftAsItIs) {
  const AccessCase cases[] = {
      {"unreadable file", 0000, 0777, false, "cannot read "},
      {"read-only file", 0444, 0777, true, "cannot write "},
      {"read-only folder", 0666, 0555, true, "cannot write "},
  };
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path file = dir / PrefsStore::kFileName;
    {
      PrefsStore store;
      ASSERT_TRUE(store.Open(dir.path()));
      store.SetInt("Coins", 5);
      store.SetString("LevelData", "{\"_data\":[]}");
    }
    const std::string before = ReadAll(file);
    const std::set<std::string> names = Listing(dir.path());
    ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), c.folderMode), 0);

    const Seen seen = OpenAsAnotherUser(dir.path());

    ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    if (seen.dropped) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_FALSE(seen.backedByFile);
    EXPECT_EQ(seen.errorLines, 1);
    EXPECT_NE(seen.firstLine.find(c.says + file.string()), std::string::npos) << seen.firstLine;
    EXPECT_EQ(seen.firstLine.find("damaged"), std::string::npos) << seen.firstLine;
    EXPECT_NE(seen.firstLine.find("--data-dir"), std::string::npos) << "says what to do: " << seen.firstLine;
    EXPECT_EQ(seen.coins, c.readable ? 5 : -1) << "the progress it holds is shown when it can be read";
    EXPECT_EQ(seen.levelData, c.readable ? "{\"_data\":[]}" : "");
    EXPECT_TRUE(ReadAll(file) == before) << "nothing written over it";
    EXPECT_EQ(Listing(dir.path()), names) << "nothing moved aside or left beside it";
  }
}

}  // namespace
}  // namespace engine
