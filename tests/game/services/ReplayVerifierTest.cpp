// A duel's score on the leaderboard is marked verified only when the game, run again on its
// recording, reproduces it: a score edited in the store, a recording edited by hand, a missing
// file or a name that points out of the replays folder all read "not verified".
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>

#include "ScreenFixture.h"
#include "engine/replay/ReplayFolder.h"
#include "services/ReplayVerifier.h"

namespace servicetest {
namespace {

// Each test works on its own copy of one recorded duel, with the service opened on that copy and
// the verifier pointed at the real program.
class ReplayVerifierTest : public ScreenTest {
 protected:
  // A duel the bot plays with the real program; its score and recording are in the folder's store.
  static const std::filesystem::path& RecordedDuel() {
    static TempFolder folder;
    // A static local, so the duel is played once per process. Its result is kept, and the check
    // below fails in each test that needs a duel that did not record.
    static const bool recorded = [] {
      // The dummy drivers let it run without a screen or sound, and timeout ends a run that hangs
      // after 300 seconds.
      const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 ") +
                                  SPLITSHOT_BINARY + " --headless --duel --autoplay --seed 5 --data-dir " +
                                  (folder / "data").string() + " > /dev/null 2>&1";
      return std::system(command.c_str()) == 0;
    }();
    EXPECT_TRUE(recorded);
    static const std::filesystem::path data = folder / "data";
    return data;
  }

  void SetUp() override {
    ScreenTest::SetUp();
    data_ = here_ / "data";
    // The tests edit the store and the recording, so they get a copy and the shared folder stays
    // as recorded.
    std::filesystem::copy(RecordedDuel(), data_, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(service().Open(data_));
    ReplayVerifier::Get().SetProgram(SPLITSHOT_BINARY);
  }
  void TearDown() override {
    // The verifier outlives the test, so it is cleared here, before the folder is removed along
    // with the fixture's members.
    ReplayVerifier::Get().SetProgram({});
    ReplayVerifier::Get().Reset();
    ScreenTest::TearDown();
  }

  ScoreEntry Stored() const {
    const auto scores = LocalGameService::Get().TopScores(kBoard);
    EXPECT_EQ(scores.size(), 1u);
    // Gives a blank entry when the list is empty, since front() would be undefined there.
    return scores.empty() ? ScoreEntry{} : scores.front();
  }
  // The first MarkOf starts the check, the wait lets it finish, and the second MarkOf reads the
  // outcome.
  static ReplayMark Checked(const ScoreEntry& entry) {
    ReplayVerifier::Get().MarkOf(entry);
    ReplayVerifier::Get().WaitForChecks();
    return ReplayVerifier::Get().MarkOf(entry);
  }
  // Changes the file through a second connection, behind the service's back.
  void Sql(const std::string& statement) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data_ / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  TempFolder here_;
  std::filesystem::path data_;
};

TEST_F(ReplayVerifierTest, TheDuelsOwnScoreAndRecordingAreVerified) {
  const ScoreEntry entry = Stored();
  ASSERT_FALSE(entry.replay.empty()) << "the duel's score keeps the name of its recording";
  EXPECT_TRUE(std::filesystem::is_regular_file(data_ / "replays" / entry.replay));
  EXPECT_EQ(ReplayVerifier::Get().MarkOf(entry), ReplayMark::Checking);
  EXPECT_EQ(Checked(entry), ReplayMark::Verified);
}

TEST_F(ReplayVerifierTest, AnEditedScoreOrRecordingIsNotVerified) {
  const ScoreEntry original = Stored();
  ASSERT_FALSE(original.replay.empty());
  const std::filesystem::path file = data_ / "replays" / original.replay;

  Sql("UPDATE leaderboard SET score = score + 500");
  const ScoreEntry raised = Stored();
  EXPECT_EQ(raised.score, original.score + 500);
  EXPECT_EQ(Checked(raised), ReplayMark::NotVerified) << "the recording makes another score";

  Sql("UPDATE leaderboard SET score = score - 500");
  // The same recording passes again, so the earlier mark belonged to the raised score and not to
  // the file.
  EXPECT_EQ(Checked(Stored()), ReplayMark::Verified) << "put back, it is proved again";

  // Edited by hand and written back whole (its check sum is right): a stretch of input left out.
  engine::DecodedRecording decoded = engine::ReadRecordingFile(file);
  ASSERT_TRUE(decoded.recording) << decoded.error;
  engine::Recording& r = *decoded.recording;
  // Starts halfway and moves on to a frame that has input; blanking frames that are already empty
  // would change nothing.
  size_t from = r.frames.size() / 2;
  while (from < r.frames.size() && r.frames[from].opCount == 0) ++from;
  // Removes the input of up to 180 frames but keeps the frames, so the recording's length stays
  // the same.
  for (size_t f = from; f < from + 180 && f < r.frames.size(); ++f) r.frames[f].opCount = 0;
  WriteFile(file, engine::EncodeRecording(r));
  // Score and file name are those verified a moment ago, so the verifier has to notice that the
  // contents changed.
  EXPECT_EQ(Checked(Stored()), ReplayMark::NotVerified);

  WriteFile(file, "not a recording at all");
  EXPECT_EQ(Checked(Stored()), ReplayMark::NotVerified);
}

TEST_F(ReplayVerifierTest, ScoresWithoutTheirRecordingAreNotVerifiedAndNothingRunsForThem) {
  const ScoreEntry entry = Stored();
  // In turn: no recording, a path that climbs out of the folder, an absolute path, and a plain
  // name with no file behind it.
  for (const std::string name : {"", "../prefs.sqlite3", "/etc/passwd", "gone.ssr"}) {
    ScoreEntry e = entry;
    e.replay = name;
    EXPECT_EQ(ReplayVerifier::Get().MarkOf(e), ReplayMark::NotVerified) << name;
    // The answer comes at once, without a run of the program.
    EXPECT_FALSE(ReplayVerifier::Get().Busy()) << name;
  }
}

TEST_F(ReplayVerifierTest, TheLeaderboardShowsEachRowsMarkOnceItsCheckEnds) {
  // Adds a row one point higher that names the same recording. It sorts first, so row 1 is the
  // false score and row 2 the real one.
  Sql("INSERT INTO leaderboard(board, score, at, replay) SELECT board, score + 1, at, replay FROM "
      "leaderboard");
  ASSERT_NE(service().ShowLeaderboardUI(), nullptr);
  Frame();
  EXPECT_EQ(TextOf("LeaderboardRow1Mark"), "checking\u2026");
  EXPECT_EQ(TextOf("LeaderboardRow2Mark"), "checking\u2026");
  ReplayVerifier::Get().WaitForChecks();
  // The screen needs a frame to pick up the finished marks.
  Frame();
  EXPECT_EQ(TextOf("LeaderboardRow1Mark"), "not verified") << "one point more than its recording makes";
  EXPECT_EQ(TextOf("LeaderboardRow2Mark"), "verified");
}

}  // namespace
}  // namespace servicetest
