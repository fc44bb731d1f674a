// Recorded runs play back exactly: autoplay runs of levels and a duel, recorded by the real program,
// re-simulate to the same digest every second and the same end, twice over; a recording made by the
// release build plays the same under this build; runs that follow others in one process and runs
// cut short by quitting reproduce too; and a recording changed by hand, damaged or of an older
// format is refused, naming why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/replay/ReplayFolder.h"

namespace fs = std::filesystem;

namespace {

struct Ran {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayTest : public ::testing::Test {
 protected:
  static fs::path Dir() {
    return fs::temp_directory_path() / ("splitshot-replay-" + std::to_string(::getpid()));
  }
  static void TearDownTestSuite() { fs::remove_all(Dir()); }

  static Ran Run(const std::string& args) {
    fs::create_directories(Dir());
    const fs::path out = Dir() / "out.txt", err = Dir() / "err.txt";
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + (Dir() / "xdg").string() +
        " timeout 300 " + SPLITSHOT_BINARY + " " + args + " > " + out.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  }

  // An autoplay run with ARGS in a data folder of its own; the path of its recording.
  static fs::path Record(const std::string& name, const std::string& args) {
    const fs::path data = Dir() / name;
    fs::remove_all(data);
    const Ran run = Run("--headless --autoplay --seed 11 --data-dir " + data.string() + " " + args);
    EXPECT_EQ(run.code, 0) << run.err;
    fs::path found;
    for (const auto& e : fs::directory_iterator(data / engine::ReplayFolder::kFolder)) found = e.path();
    return found;
  }

  static engine::Recording Read(const fs::path& file) {
    engine::DecodedRecording d = engine::ReadRecordingFile(file);
    EXPECT_TRUE(d.recording) << d.error;
    return d.recording ? *d.recording : engine::Recording{};
  }

  static fs::path WriteEdited(const std::string& name, const engine::Recording& r) {
    const fs::path file = Dir() / name;
    std::ofstream(file, std::ios::binary) << engine::EncodeRecording(r);
    return file;
  }

  // An autoplay run with ARGS driven by SCRIPT (so it goes on from run to run until the script
  // quits); every recording it kept.
  static std::vector<fs::path> RecordScripted(const std::string& name, const std::string& args,
                                              const std::string& script) {
    const fs::path data = Dir() / name;
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path scriptFile = data / "script.txt";
    std::ofstream(scriptFile) << script;
    const Ran run = Run("--headless --autoplay --seed 3 --data-dir " + data.string() + " --script " +
                        scriptFile.string() + " " + args);
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(data / engine::ReplayFolder::kFolder))
      files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // FILE verifies, printing the points it was recorded with.
  static void ExpectVerifies(const fs::path& file) {
    const engine::Recording recording = Read(file);
    const int points = recording.result.value("points", -1);
    EXPECT_GE(points, 0) << file.filename() << ": " << recording.result.dump();
    const Ran verify = Run("--verify " + file.string());
    EXPECT_EQ(verify.code, 0) << file.filename() << ": " << verify.err;
    EXPECT_EQ(verify.out, std::to_string(points) + "\n") << file.filename();
  }

  static const fs::path& Duel() {
    static const fs::path duel = Record("duel", "--duel");
    return duel;
  }
};

TEST_F(ReplayTest, AutoplayRunsReplayToTheSameDigestsAndEndTwiceOver) {
  const struct {
    const char* name;
    const char* args;
  } runs[] = {{"level5", "--level 5"}, {"level30", "--level 30"}, {"duel", "--duel"}, {"menu", ""}};
  for (const auto& r : runs) {
    const fs::path file = Record(r.name, r.args);
    ASSERT_FALSE(file.empty()) << r.name << ": no recording kept";
    const engine::Recording recording = Read(file);
    EXPECT_GE(recording.checkpoints.size(), 3u) << r.name;
    EXPECT_LT(fs::file_size(file), 100u * 1024) << r.name;
    const int points = recording.result.value("points", -1);
    ASSERT_GE(points, 0) << r.name << ": " << recording.result.dump();
    for (int time = 0; time < 2; ++time) {
      const Ran verify = Run("--verify " + file.string());
      EXPECT_EQ(verify.code, 0) << r.name << ": " << verify.err;
      EXPECT_EQ(verify.out, std::to_string(points) + "\n") << r.name;
    }
    const Ran replay = Run("--headless --replay " + file.string());
    EXPECT_EQ(replay.code, 0) << r.name << ": " << replay.err;
    EXPECT_NE(replay.out.find("plays as recorded"), std::string::npos) << replay.out;
  }
}

// The game carries state from one run to the next in a process (the physics world, the coin count,
// the clock that timed levels are scheduled on); a playback starts in a new process, so each of
// these runs reproduces only when its recording starts from all of it.
TEST_F(ReplayTest, RunsThatFollowOthersInOneProcessReproduce) {
  const struct {
    const char* name;
    const char* args;
  } runs[] = {{"after-duel", "--duel"}, {"after-level5", "--level 5"}};
  for (const auto& r : runs) {
    const std::vector<fs::path> files = RecordScripted(r.name, r.args, "wait 200\nquit\n");
    ASSERT_GE(files.size(), 4u) << r.name << ": the bot plays on from run to run";
    for (const fs::path& file : files) ExpectVerifies(file);
  }
}

TEST_F(ReplayTest, ARunCutShortByQuittingReproducesToWhereItWasCut) {
  const std::vector<fs::path> files = RecordScripted("cut", "--level 5", "wait 12\nquit\n");
  ASSERT_EQ(files.size(), 1u);
  const engine::Recording recording = Read(files[0]);
  EXPECT_EQ(recording.result.value("outcome", ""), "quit");
  EXPECT_TRUE(recording.result.value("cutShort", false)) << recording.result.dump();
  EXPECT_GE(recording.checkpoints.size(), 3u);
  ExpectVerifies(files[0]);
  const Ran replay = Run("--headless --replay " + files[0].string());
  EXPECT_EQ(replay.code, 0) << replay.err;
  EXPECT_NE(replay.out.find("plays as recorded"), std::string::npos) << replay.out;

  // Points edited into a cut run are not the points it was cut at.
  engine::Recording morePoints = recording;
  morePoints.result["points"] = recording.result.value("points", 0) + 15;
  const Ran verify = Run("--verify " + WriteEdited("cut-edited.ssr", morePoints).string());
  EXPECT_EQ(verify.code, 1);
  EXPECT_NE(verify.err.find("the run ends differently"), std::string::npos) << verify.err;
  EXPECT_EQ(verify.out, "");
}

// Made by the release build: build/release/splitshot --headless --level 5 --autoplay --seed 11
// --data-dir DIR, then DIR/replays/*.ssr copied here. A change that makes old recordings play
// differently bumps kReplayFormatVersion; make the file again then.
TEST_F(ReplayTest, ARecordingOfTheReleaseBuildPlaysTheSameHere) {
  const fs::path source =
      fs::path(__FILE__).is_absolute() ? fs::path(__FILE__) : fs::path(SPLITSHOT_BUILD_DIR) / __FILE__;
  const fs::path fixture = source.parent_path() / "fixtures" / "level-05-release.ssr";
  const engine::Recording recording = Read(fixture);
  ASSERT_EQ(recording.formatVersion, engine::kReplayFormatVersion)
      << "the format changed: make the fixture again (see above)";
  const Ran verify = Run("--verify " + fixture.string());
  EXPECT_EQ(verify.code, 0) << verify.err;
  EXPECT_EQ(verify.out, std::to_string(recording.result.value("points", -1)) + "\n");
}

TEST_F(ReplayTest, PlayingAReplayChangesNothingInTheDataFolder) {
  const fs::path file = Duel();
  const fs::path data = file.parent_path().parent_path();
  const std::string store = Slurp(data / "prefs.sqlite3");
  ASSERT_FALSE(store.empty());
  const auto listing = [&] {
    std::string names;
    for (const auto& e : fs::directory_iterator(data / engine::ReplayFolder::kFolder))
      names += e.path().filename().string() + " ";
    return names;
  };
  const std::string before = listing();
  for (const char* mode : {"--verify ", "--headless --replay "}) {
    const Ran run = Run(std::string(mode) + file.string() + " --data-dir " + data.string());
    EXPECT_EQ(run.code, 0) << mode << run.err;
  }
  EXPECT_EQ(Slurp(data / "prefs.sqlite3"), store) << "progress, coins and leaderboard as they were";
  EXPECT_EQ(listing(), before) << "a replay is not recorded again";
}

TEST_F(ReplayTest, RecordingsChangedByHandDoNotVerify) {
  const engine::Recording original = Read(Duel());
  ASSERT_FALSE(original.frames.empty());

  // Three seconds of input half way through left out: no shot fired, no step taken.
  engine::Recording movedInput = original;
  bool changed = false;
  size_t from = movedInput.frames.size() / 2;
  while (from < movedInput.frames.size() && movedInput.frames[from].opCount == 0) ++from;
  for (size_t f = from; f < from + 180 && f < movedInput.frames.size(); ++f) {
    changed = changed || movedInput.frames[f].opCount > 0;
    movedInput.frames[f].opCount = 0;
  }
  ASSERT_TRUE(changed) << "the bot played then";
  engine::Recording morePoints = original;
  morePoints.result["points"] = original.result.value("points", 0) + 1000;
  engine::Recording otherDigest = original;
  otherDigest.checkpoints[3].hash ^= 1;

  const struct {
    const char* what;
    engine::Recording recording;
    const char* says;
  } cases[] = {
      {"moved input", movedInput, "parts from the recording at second"},
      {"more points", morePoints, "the run ends differently"},
      {"another digest", otherDigest, "parts from the recording at second 4 "},
  };
  for (const auto& c : cases) {
    const Ran verify = Run("--verify " + WriteEdited("edited.ssr", c.recording).string());
    EXPECT_EQ(verify.code, 1) << c.what;
    EXPECT_NE(verify.err.find(c.says), std::string::npos) << c.what << ": " << verify.err;
    EXPECT_EQ(verify.out, "") << c.what << ": no points for a run that does not reproduce";
  }
}

TEST_F(ReplayTest, DamagedAndOldRecordingsSaySoAndPlayNothing) {
  std::string bytes = Slurp(Duel());
  std::string flipped = bytes, older = bytes;
  flipped[bytes.size() / 3] = static_cast<char>(flipped[bytes.size() / 3] ^ 4);
  older[8] = 0;
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"changed byte", flipped, "is damaged"},
      {"cut short", bytes.substr(0, bytes.size() / 2), "is damaged"},
      {"old format", older, "recorded by an older version of the game"},
  };
  for (const auto& c : cases) {
    const fs::path file = Dir() / "bad.ssr";
    std::ofstream(file, std::ios::binary) << c.bytes;
    for (const char* mode : {"--verify ", "--headless --replay "}) {
      const Ran run = Run(mode + file.string());
      EXPECT_EQ(run.code, 2) << c.what << " " << mode;
      EXPECT_NE(run.err.find("cannot play the replay"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    }
  }
  const Ran missing = Run("--verify " + (Dir() / "nothing-here.ssr").string());
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("there is no such file"), std::string::npos) << missing.err;
}

}  // namespace
