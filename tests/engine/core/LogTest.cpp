/*
 * Checks where a log line ends up (stderr, the list of recent lines, a capture or a file) and how
 * verbosity decides that for debug lines. Most tests write the same three lines through
 * WriteOneOfEach() and then look at one or more of these places. The log's settings are static, so
 * the fixture puts them back around every test. The last test fills a small file to see it roll
 * over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Verbosity and the recent lines are global: every test starts and ends quiet and empty.
class LogLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetVerbose(false);
    Log::SetEchoToStderr(false);  // as the test runner has it; a test that reads stderr turns it on
    // Called for its side effect: taking the recent lines empties the list.
    Log::TakeRecent();
  }
  // A failed ASSERT leaves the test body early, so the file and flags are put back here and not
  // left to the test's last lines.
  void TearDown() override {
    Log::SetVerbose(false);
    Log::SetEchoToStderr(false);
    Log::CloseFile();
    Log::TakeRecent();
  }

  // The order matters: debug comes last, so the checks can look for it at the back of the list or
  // at index 2, and without it the error line is last.
  static void WriteOneOfEach() {
    Log::Info("an info line");
    Log::Error("an error line");
    Log::Debug("a debug line");
  }

  // "YYYY-MM-DD HH:MM:SS.mmm " in front of the text.
  static bool Stamped(const std::string& line) {
    const std::string shape = "0000-00-00 00:00:00.000 ";
    // The shape is 24 characters long; a line of just that length has a stamp but no text and is
    // refused.
    if (line.size() <= shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
      const bool digit = line[i] >= '0' && line[i] <= '9';
      // A '0' in the shape stands for any digit, and every other character must match exactly: '7'
      // passes in a '0' place, '/' fails in a '-' place.
      if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
    }
    return true;
  }

  static std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(LogLevelsTest, DebugLinesReachStderrAndDumpOnlyWhenVerbose) {
  for (const bool verbose : {false, true}) {
    Log::SetVerbose(verbose);
    Log::SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    WriteOneOfEach();
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetEchoToStderr(false);
    // Also empties the list, so the verbose pass counts its own three lines and not five.
    const std::vector<engine::LogLine> recent = Log::TakeRecent();

    EXPECT_NE(err.find("an info line\n"), std::string::npos) << err;
    EXPECT_NE(err.find("error: an error line\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("debug: a debug line\n") != std::string::npos, verbose) << err;
    ASSERT_EQ(recent.size(), verbose ? 3u : 2u);
    EXPECT_EQ(recent.back().level, verbose ? LogLevel::Debug : LogLevel::Error);
  }
}

TEST_F(LogLevelsTest, CaptureKeepsEveryLevelWhateverTheVerbosity) {
  Log::Capture capture;
  // Verbosity is off here; the live capture alone is enough to make debug lines wanted.
  EXPECT_TRUE(Log::DebugWanted());
  WriteOneOfEach();
  EXPECT_TRUE(capture.Contains("an info line"));
  EXPECT_TRUE(capture.ContainsError("an error line"));
  EXPECT_TRUE(capture.ContainsDebug("a debug line"));
  EXPECT_FALSE(capture.Contains("a debug line"));  // levels are kept apart
}

TEST_F(LogLevelsTest, NothingWantsDebugLinesWhenQuietAndUncaptured) {
  EXPECT_FALSE(Log::DebugWanted());
  Log::SetVerbose(true);
  EXPECT_TRUE(Log::DebugWanted());
}

TEST_F(LogLevelsTest, FileLinesCarryTheirTimeAndDebugOnlyWhenVerbose) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("splitshot-log-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const bool verbose : {false, true}) {
    Log::SetVerbose(verbose);
    // Starts each pass without a file, so lines from the quiet pass cannot add to the verbose
    // count.
    std::filesystem::remove(dir / "splitshot.log");
    Log::OpenFile(dir);
    WriteOneOfEach();
    Log::CloseFile();

    const std::vector<std::string> lines = FileLines(dir / "splitshot.log");
    ASSERT_EQ(lines.size(), verbose ? 3u : 2u);
    for (const std::string& line : lines) EXPECT_TRUE(Stamped(line)) << line;
    // 24 is the length of the stamp. An info line carries no level word, so its text follows
    // directly.
    EXPECT_EQ(lines[0].substr(24), "an info line");
    EXPECT_TRUE(lines[1].ends_with(" error: an error line")) << lines[1];
    if (verbose) {
      EXPECT_TRUE(lines[2].ends_with(" debug: a debug line")) << lines[2];
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(LogLevelsTest, AFullFileIsKeptAsTheOlderOneAndANewOneBegins) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("splitshot-logroll-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Log::OpenFile(dir, 1000);
  // Each line takes about 66 bytes: 24 for the stamp, some 41 of text and the line end. A hundred
  // of them make roughly 6600 bytes, several times the limit of 1000.
  for (int i = 0; i < 100; ++i) Log::Info("line " + std::to_string(i) + " of the run, padded to about forty");
  Log::CloseFile();

  const auto current = dir / "splitshot.log";
  const auto older = dir / "splitshot.log.1";
  ASSERT_TRUE(std::filesystem::exists(older)) << "rotated while writing, not only at the next start";
  // The spare 100 bytes leave room for one line that crosses the limit.
  EXPECT_LE(std::filesystem::file_size(current), 1100u);
  EXPECT_LE(std::filesystem::file_size(older), 1100u);
  const std::vector<std::string> last = FileLines(current);
  ASSERT_FALSE(last.empty());
  EXPECT_TRUE(last.back().ends_with("line 99 of the run, padded to about forty")) << last.back();
  std::filesystem::remove_all(dir);
}

}  // namespace
