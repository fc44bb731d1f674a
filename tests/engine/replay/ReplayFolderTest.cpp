// The replays folder: names that cannot clash, files written whole, the newest 20 kept along with
// the ones the leaderboard names, and stored names that cannot reach outside the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/LocalDateTime.h"
#include "engine/replay/ReplayFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a data folder of its own and a clock that stands still, so the file names it
// expects can be written out in full.
class ReplayFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs running at once out of each other's folder. The
    // remove_all that follows clears what a crashed run with the same id may have left.
    data_ = fs::temp_directory_path() / ("splitshot-replays-" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    // This moment supplies the 20261224-181502 at the front of the expected names.
    engine::Clock::Set(*engine::LocalDateTime::Parse("2026-12-24 18:15:02"));
  }
  void TearDown() override {
    // The clock is set through a static call, so without this the pinned time would outlast the
    // fixture and reach later tests.
    engine::Clock::UseSystemClock();
    fs::remove_all(data_);
  }
  fs::path data_;
};

TEST_F(ReplayFolderTest, NamesComeFromTheTimeAndNeverClash) {
  const engine::ReplayFolder folder(data_);
  const std::string first = folder.NewName("level-05");
  EXPECT_EQ(first, "20261224-181502-level-05.ssr");
  ASSERT_TRUE(folder.Write(first, engine::Recording{}));
  // The file written above has taken the plain name for this second and label, so the next one
  // gets -2.
  EXPECT_EQ(folder.NewName("level-05"), "20261224-181502-level-05-2.ssr");
  // Dropping dots, slashes and the space leaves xy. No file has that name yet, so no number is
  // added.
  EXPECT_EQ(folder.NewName("../../x y"), "20261224-181502-xy.ssr") << "only letters, digits and '-'";
  const engine::DecodedRecording back = engine::ReadRecordingFile(folder.dir() / first);
  EXPECT_TRUE(back.recording) << back.error;
}

TEST_F(ReplayFolderTest, KeepsTheNewestTwentyAndEveryOneItIsToldTo) {
  const engine::ReplayFolder folder(data_);
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) {
    // Names rise with i, by text as well as by order of writing: i = 13 gives
    // 20261201-120030-duel.ssr.
    names.push_back("2026120" + std::to_string(i / 10) + "-1200" + std::to_string(i % 10) + "0-duel.ssr");
    ASSERT_TRUE(folder.Write(names.back(), engine::Recording{}));
  }
  std::ofstream(folder.dir() / "notes.txt") << "mine";
  // Of the 30 files the newest 20 are i = 10 to 29. Names 0 and 3 are older and survive only
  // because they are passed in, so 22 recordings remain.
  folder.Prune({names[0], names[3]});
  for (int i = 0; i < 30; ++i) {
    const bool kept = i >= 10 || i == 0 || i == 3;
    EXPECT_EQ(fs::exists(folder.dir() / names[static_cast<size_t>(i)]), kept)
        << names[static_cast<size_t>(i)];
  }
  EXPECT_TRUE(fs::exists(folder.dir() / "notes.txt")) << "files not ours are left alone";
}

TEST_F(ReplayFolderTest, StoredNamesResolveOnlyInsideTheFolder) {
  const engine::ReplayFolder folder(data_);
  EXPECT_EQ(folder.PathOf("20261224-181502-duel.ssr"), folder.dir() / "20261224-181502-duel.ssr");
  for (const char* name : {"", "../prefs.sqlite3", "/etc/passwd.ssr", "a/b.ssr", "..ssr", ".hidden.ssr",
                           "duel.txt", "du\nel.ssr", "x/../../y.ssr"}) {
    EXPECT_TRUE(folder.PathOf(name).empty()) << name;
    // Writing has to refuse the same names that PathOf answers with an empty path, or a bad name
    // could still create a file.
    EXPECT_FALSE(folder.Write(name, engine::Recording{})) << name;
  }
}

}  // namespace
