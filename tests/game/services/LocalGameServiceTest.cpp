/*
 * Checks the local game service through its public calls: what it stores, what it answers and on
 * which frame. The service is one shared instance, so its state lasts through a test until Open or
 * OpenInMemory replaces it. Callbacks are held until the next Frame(), so a test reports, runs a
 * frame and then reads the results. Tests of persistence open a temp folder, report, open the same
 * folder again and read back, so that the values come from the database file.
 */
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PrefsStore.h"
#include "services/LocalGameService.h"
#include "support/LogCount.h"

using namespace servicetest;

namespace {

// Collects what the callbacks of a few reports say.
struct Results {
  std::vector<bool> values;
  // The callback keeps a pointer to this object, so a Results must stay alive and in place until
  // the frame that delivers the answers has run.
  std::function<void(bool)> Collect() {
    return [this](bool ok) { values.push_back(ok); };
  }
};

// How many rows a table of the file holds, through a connection of its own; -1 if it cannot be read.
int RowCount(const std::filesystem::path& file, const char* table) {
  // Starts as null because the close below runs even when the open fails; SQLite accepts a null
  // handle there.
  sqlite3* db = nullptr;
  int count = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // A table name cannot be bound as a parameter, so it is joined into the text; the callers pass
    // literals.
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    sqlite3_stmt* statement = nullptr;
    // The count stays -1 unless both steps succeed, which tells a table that is gone (-1) from one
    // that is empty (0).
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      count = sqlite3_column_int(statement, 0);
    }
    // Must come before the close: sqlite3_close refuses to close a connection that still has a
    // statement open. Finalizing null does nothing.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return count;
}

}  // namespace

class LocalGameServiceScores : public ServiceTest {};

TEST_F(LocalGameServiceScores, AreKeptAcrossAReopenBestFirstAndEqualScoresInTheOrderTheyCame) {
  TempFolder dir;
  ASSERT_TRUE(service().Open(dir.path()));
  // Twelve scores, more than the default list of ten. 12000 comes twice and 3400 three times to
  // test ties, 0 is the lowest, and 9999999999 does not fit in 32 bits.
  const std::int64_t reported[] = {500, 12000, 0, 3400, 12000, 75, 9999999999LL, 3400, 1, 640, 3400, 20};
  std::vector<std::pair<std::int64_t, std::string>> expected;  // (score, at) in report order
  Results results;
  for (std::int64_t score : reported) {
    // The clock moves before each report, so equal scores carry different times and their order
    // can be checked.
    engine::Clock::Advance(61);
    service().ReportScore(score, kBoard, results.Collect());
    expected.emplace_back(score, ClockText());
  }
  Frame();
  EXPECT_EQ(results.values, std::vector<bool>(std::size(reported), true));
  // A stable sort leaves equal scores in report order, which is the tie rule expected of the
  // service; a plain std::sort could swap the two 12000s.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  ASSERT_TRUE(service().Open(dir.path()));  // a new connection: what is read now came from the file
  const auto all = service().TopScores(kBoard, 100);
  ASSERT_EQ(all.size(), std::size(reported));
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].score, expected[i].first);
    EXPECT_EQ(all[i].at, expected[i].second);
  }
  // Without a limit the list stops at ten. Sorted, the scores run 9999999999, 12000 twice, 3400
  // three times, 640, 500, 75, 20, so 1 and 0 drop off and 20 is last.
  const auto top = service().TopScores(kBoard);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top.front().score, 9999999999LL);
  EXPECT_EQ(top.back().score, 20);
  EXPECT_EQ(service().TopScores(kBoard, 3).size(), 3u);
  EXPECT_TRUE(service().TopScores(kBoard, 0).empty());
}

// Zero is a real score, not a missing one, and storing it does not depend on having signed in.
TEST_F(LocalGameServiceScores, ADuelsZeroIsKeptEvenSignedOut) {
  ASSERT_FALSE(service().IsSignedIn());
  Results results;
  service().ReportScore(0, kBoard, results.Collect());
  Frame();
  EXPECT_EQ(results.values, std::vector<bool>{true});
  const auto top = service().TopScores(kBoard);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].score, 0);
  // The time the fixture set in SetUp; this test does not advance the clock.
  EXPECT_EQ(top[0].at, "2024-05-01 18:00:00");
}

class LocalGameServiceAchievements : public ServiceTest {};

// The state goes from Hidden to Revealed to Unlocked and does not go back, and the percent kept is
// the highest one reported, held within 0 to 100. For example 0, 40, 20 ends at 40, 250 ends at
// 100, and -5 counts as 0 but still reveals.
TEST_F(LocalGameServiceAchievements, ReportsOnlyEverRaiseTheState) {
  struct Case {
    const char* name;
    std::vector<double> percents;
    AchievementState state;
    double percent;
  };
  const Case cases[] = {
      {"0 reveals", {0}, AchievementState::Revealed, 0},
      {"revealed twice stays revealed", {0, 0}, AchievementState::Revealed, 0},
      {"a part reveals and the highest part is kept", {0, 40, 20}, AchievementState::Revealed, 40},
      {"100 unlocks", {100}, AchievementState::Unlocked, 100},
      {"over 100 unlocks", {250}, AchievementState::Unlocked, 100},
      {"a reveal after the unlock does not lower it", {0, 100, 0}, AchievementState::Unlocked, 100},
      {"a part after the unlock does not lower it", {100, 50}, AchievementState::Unlocked, 100},
      {"below 0 counts as 0", {-5}, AchievementState::Revealed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the store for each case; otherwise an unlock from an earlier case would hide a
    // failure in a later one.
    service().OpenInMemory();
    Results results;
    for (double p : c.percents) service().ReportProgress(kLevel1, p, results.Collect());
    Frame();
    EXPECT_EQ(results.values, std::vector<bool>(c.percents.size(), true));
    EXPECT_EQ(service().StateOf(kLevel1), c.state);
    // Relies on level 1 being the first achievement in the configured list.
    EXPECT_EQ(service().AchievementList().front().percent, c.percent);
    // A report must touch its own achievement alone.
    EXPECT_EQ(service().StateOf(kLevel2), AchievementState::Hidden);
  }
}

TEST_F(LocalGameServiceAchievements, AnUnlockKeepsItsDateAcrossLaterReportsAndAReopen) {
  TempFolder dir;
  ASSERT_TRUE(service().Open(dir.path()));
  service().ReportProgress(kLevel1, 0, nullptr);
  // From here on the date may change just once, at the unlock: repeating a report that raises
  // nothing must leave it as it is.
  const std::string revealedAt = ClockText();
  engine::Clock::Advance(3600);
  service().ReportProgress(kLevel1, 0, nullptr);  // level 1 completed again
  EXPECT_EQ(service().AchievementList()[0].at, revealedAt);

  engine::Clock::Advance(3600);
  service().ReportProgress(kLevel1, 100, nullptr);
  const std::string unlockedAt = ClockText();
  engine::Clock::Advance(3600);
  service().ReportProgress(kLevel1, 0, nullptr);
  service().ReportProgress(kLevel1, 100, nullptr);

  ASSERT_TRUE(service().Open(dir.path()));
  const AchievementStatus level1 = service().AchievementList()[0];
  EXPECT_EQ(level1.id, kLevel1);
  EXPECT_EQ(level1.state, AchievementState::Unlocked);
  EXPECT_EQ(level1.at, unlockedAt);
  // Shows that the clock really moved between the two reports; with equal times the check above
  // could not tell the unlock's date from the reveal's.
  EXPECT_NE(unlockedAt, revealedAt);
}

class LocalGameServiceStore : public ServiceTest {};

TEST_F(LocalGameServiceStore, RefusesUnknownIdsWithALogLineAndKeepsNothing) {
  struct Case {
    const char* name;
    // Takes the callback as an argument, so the loop can hand each case its own Results.
    std::function<void(std::function<void(bool)>)> report;
  };
  const Case cases[] = {
      {"score to another board",
       [](auto done) { service().ReportScore(100, "leaderboard_other", std::move(done)); }},
      {"score to an empty board name", [](auto done) { service().ReportScore(100, "", std::move(done)); }},
      {"progress of an achievement not configured",
       [](auto done) { service().ReportProgress("achievement_nope", 100, std::move(done)); }},
      {"progress that is not a number",
       [](auto done) {
         // NaN compares false with every number, so it can slip through a plain range check and
         // has to be refused on purpose.
         service().ReportProgress(kLevel1, std::numeric_limits<double>::quiet_NaN(), std::move(done));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened anew for each case, so the count below covers this case's error lines alone.
    engine::Log::Capture log;
    Results results;
    c.report(results.Collect());
    // A refusal keeps the same timing as a success: the callback waits for the next frame, so
    // callers need not handle an answer that comes inside their own call.
    EXPECT_TRUE(results.values.empty()) << "answered at once";
    Frame();
    EXPECT_EQ(results.values, std::vector<bool>{false});
    EXPECT_EQ(engine::testing::ErrorLines(log), 1u);
  }
  EXPECT_TRUE(service().TopScores("leaderboard_other").empty());
  // A refused score must not land on the configured board instead.
  EXPECT_TRUE(service().TopScores(kBoard).empty());
  for (const AchievementStatus& a : service().AchievementList()) EXPECT_EQ(a.state, AchievementState::Hidden);
}

TEST_F(LocalGameServiceStore, IdsThatLookLikeSqlAreStoredAsPlainText) {
  TempFolder dir;
  const std::string board = "board'); DROP TABLE leaderboard; --";
  const std::string sneaky = "x' OR 1=1; DELETE FROM achievements; --";
  const std::string plain = "achievement_plain";
  GameServiceIds ids;
  ids.leaderboardId = board;
  ids.leaderboardTitle = "Scores";
  ids.achievements = {{"", sneaky, "Sneaky", "Quotes and all."}, {"", plain, "Plain", "Nothing odd."}};
  // Has to be written before Open, which takes the ids from this file; the check on Ids() below
  // confirms that it did.
  WriteFile(dir / "services.json", GameServiceIdsFile::Format(ids));

  ASSERT_TRUE(service().Open(dir.path()));
  ASSERT_EQ(service().Ids().leaderboardId, board);
  service().ReportScore(4321, board, nullptr);
  // This row is the witness: if the other id ran as SQL, its DELETE would take this one away too.
  service().ReportProgress(plain, 0, nullptr);
  service().ReportProgress(sneaky, 100, nullptr);
  service().ReportProgress(sneaky, 0, nullptr);

  ASSERT_TRUE(service().Open(dir.path()));
  ASSERT_EQ(service().TopScores(board).size(), 1u);
  EXPECT_EQ(service().TopScores(board)[0].score, 4321);
  EXPECT_EQ(service().StateOf(sneaky), AchievementState::Unlocked);
  EXPECT_EQ(service().StateOf(plain), AchievementState::Revealed);
  // Counted past the service, straight from the file. A dropped leaderboard would give -1 and
  // emptied achievements 0; the two reports for the same odd id share one row, hence 2.
  EXPECT_EQ(RowCount(dir / "prefs.sqlite3", "leaderboard"), 1);
  EXPECT_EQ(RowCount(dir / "prefs.sqlite3", "achievements"), 2);
}

// Writes from the two stores are interleaved while both are open, so a save by one that replaced
// the other's tables, or a lock held too long, would show up here.
TEST_F(LocalGameServiceStore, SharesThePreferencesFileWithThePreferenceStore) {
  TempFolder dir;
  {
    // The inner scope ends this store before another one opens the same folder.
    engine::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(dir.path()));
    prefs.SetInt("Coins", 7);
    ASSERT_TRUE(service().Open(dir.path()));
    service().ReportScore(900, kBoard, nullptr);
    ASSERT_TRUE(prefs.Save());
    service().ReportProgress(kLevel2, 100, nullptr);
    prefs.SetString("LevelData", "{\"a\":1}");
    ASSERT_TRUE(prefs.Save());
    service().ReportScore(1200, kBoard, nullptr);
  }
  engine::PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(dir.path()));
  EXPECT_EQ(reopened.GetInt("Coins"), 7);
  EXPECT_EQ(reopened.GetString("LevelData"), "{\"a\":1}");
  ASSERT_TRUE(service().Open(dir.path()));
  ASSERT_EQ(service().TopScores(kBoard).size(), 2u);
  EXPECT_EQ(service().TopScores(kBoard)[0].score, 1200);
  EXPECT_EQ(service().StateOf(kLevel2), AchievementState::Unlocked);
}

TEST_F(LocalGameServiceStore, ADamagedFileIsLoggedAndLeftAsFoundWhileTheServiceWorksInMemory) {
  TempFolder dir;
  // Long enough to look like a database page, but without the header SQLite expects.
  const std::string garbage(4096, 'x');
  WriteFile(dir / "prefs.sqlite3", garbage);
  engine::Log::Capture log;
  // False means that the file is not in use, not that the service is: the reports below still
  // work, in memory.
  EXPECT_FALSE(service().Open(dir.path()));
  EXPECT_FALSE(service().IsBackedByFile());
  EXPECT_TRUE(HasErrorLine(log, "game service: cannot use " + (dir / "prefs.sqlite3").string(),
                           "; keeping scores and achievements in memory only"));

  Results results;
  service().ReportScore(250, kBoard, results.Collect());
  service().ReportProgress(kLevel1, 100, results.Collect());
  Frame();
  EXPECT_EQ(results.values, (std::vector<bool>{true, true}));
  EXPECT_EQ(service().TopScores(kBoard).size(), 1u);
  EXPECT_EQ(service().StateOf(kLevel1), AchievementState::Unlocked);
  // Compared byte for byte, as the file must not be repaired, replaced or emptied.
  EXPECT_EQ(ReadFile(dir / "prefs.sqlite3"), garbage);
}

class LocalGameServiceSignIn : public ServiceTest {};

namespace {

// Signs in from its Update on one chosen frame, as a behaviour of the game would.
class SignInCaller : public engine::BehaviourOf<SignInCaller> {
 public:
  long long callOnFrame = 0;
  long long calledOnFrame = -1;
  long long answeredOnFrame = -1;
  std::optional<SignInStatus> status;
  void Update() override {
    // An exact match, so the request goes out once; a frame number already past would mean that it
    // is not made at all.
    if (engine::Time::frameCount() != callOnFrame) return;
    calledOnFrame = engine::Time::frameCount();
    LocalGameService::Get().Authenticate([this](SignInStatus s) {
      answeredOnFrame = engine::Time::frameCount();
      status = s;
    });
  }
};

}  // namespace

TEST_F(LocalGameServiceSignIn, TheAnswerArrivesOnTheNextFrameNotAtOnce) {
  std::optional<SignInStatus> status;
  service().Authenticate([&](SignInStatus s) { status = s; });
  EXPECT_FALSE(status);
  EXPECT_FALSE(service().IsSignedIn());
  Frame();
  EXPECT_EQ(status, SignInStatus::Success);
  EXPECT_TRUE(service().IsSignedIn());
  const char* user = std::getenv("USER");
  // The name is USER cut to 32 characters, or "Player" when the variable is unset or empty.
  EXPECT_EQ(service().PlayerName(), user && *user ? std::string(user).substr(0, 32) : "Player");

  // Asked during a frame: answered on the following one.
  auto& caller = engine::GameObject::Create("Caller")->AddComponent<SignInCaller>();
  // Two frames ahead, so the call is made from inside a running frame. The four frames below leave
  // room for both the call and its answer.
  caller.callOnFrame = engine::Time::frameCount() + 2;
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(caller.status, SignInStatus::Success);
  EXPECT_EQ(caller.answeredOnFrame, caller.calledOnFrame + 1);

  // A report made inside a callback is answered a frame later still.
  long long reportAnsweredOn = -1, signInAnsweredOn = -1;
  // The first frame delivers the sign-in, whose callback queues the report; the second delivers
  // the report. An answer queued during delivery must wait, not join the same round.
  service().Authenticate([&](SignInStatus) {
    signInAnsweredOn = engine::Time::frameCount();
    service().ReportScore(10, kBoard, [&](bool) { reportAnsweredOn = engine::Time::frameCount(); });
  });
  Frame();
  Frame();
  EXPECT_EQ(reportAnsweredOn, signInAnsweredOn + 1);
}

TEST_F(LocalGameServiceSignIn, AFreshStartForgetsTheSessionAndWhatWasWaiting) {
  service().Activate();
  service().Activate();
  EXPECT_TRUE(service().IsActive());
  service().Authenticate(nullptr);
  Frame();
  ASSERT_TRUE(service().IsSignedIn());

  bool answered = false;
  service().Authenticate([&](SignInStatus) { answered = true; });
  // Starting afresh drops the queued answer as well as the session, so a callback from before
  // cannot fire into the new state.
  service().OpenInMemory();
  Frame();
  EXPECT_FALSE(answered);
  EXPECT_FALSE(service().IsSignedIn());
  EXPECT_FALSE(service().IsActive());
}
