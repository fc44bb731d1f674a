/*
 * Drives the menu scene's PlayServices against the local game service and checks when it signs in,
 * what each button opens, how scores and achievement states arrive, and where the identifiers get
 * their text. A test acts through Play() and reads the effect back through Service(). Both are
 * shared singletons, so SetUp and TearDown reopen the service in memory, and tests that opened a
 * folder do the same before the folder goes. Identifiers are called like functions because their
 * text follows the settings opened last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GPGSIds.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"
#include "game/services/ServiceFixture.h"
#include "services/AchievementsScreen.h"
#include "services/GameServicesStartup.h"
#include "services/LeaderboardScreen.h"
#include "services/LocalGameService.h"

namespace {

using servicetest::TempFolder;

// The menu scene's PlayServices over the local game service, started afresh in memory.
class PlayServicesTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fixed clock gives every run the same date and time. TearDown hands the clock back, or
    // later tests in the same process would keep this one.
    engine::Clock::Set(*engine::LocalDateTime::Parse("2024-05-01 18:00:00"));
    Service().OpenInMemory();
  }
  void TearDown() override {
    Service().OpenInMemory();  // lets go of any file in a temp folder
    GameTest::TearDown();
    engine::Clock::UseSystemClock();
  }

  static LocalGameService& Service() { return LocalGameService::Get(); }
  static PlayServices& Play() { return PlayServices::Instance(); }
  // Having no open screen is a normal result here: the pointer is null then, and the check keeps
  // name() from being called on it.
  static std::string OpenScreenName() {
    const engine::GameObject* screen = Service().OpenScreen();
    return screen ? screen->name() : "";
  }
  // Keeps only the score values, in the order TopScores lists them. Tests compare the whole
  // vector, so an extra entry fails as surely as a missing one.
  static std::vector<std::int64_t> Scores(const std::string& board) {
    std::vector<std::int64_t> out;
    for (const ScoreEntry& e : Service().TopScores(board)) out.push_back(e.score);
    return out;
  }
};

TEST_F(PlayServicesTest, TheServiceIsActivatedOnTheFirstFrameAndSignsInFiveSecondsLaterNotBefore) {
  StartGame();
  EXPECT_TRUE(Service().IsActive());
  EXPECT_TRUE(Play().IsInvoking("login"));
  // 4.9 and then 0.2 more make 5.1 seconds, so the five-second mark is passed with a tenth to
  // spare on either side and the length of a frame cannot decide the result.
  Seconds(4.9);
  EXPECT_FALSE(Service().IsSignedIn());
  Seconds(0.2);
  EXPECT_TRUE(Service().IsSignedIn());
  EXPECT_FALSE(Service().PlayerName().empty());
  EXPECT_FALSE(Play().IsInvoking("login")) << "once, not repeating";
}

TEST_F(PlayServicesTest, TheSignInWaitsForGameTime) {
  StartGame();
  // At scale 0 the ten seconds of frames add no game time, so the pending login stays pending. The
  // scale must be back at 1 before the 5.1 seconds are counted.
  engine::Time::SetTimeScale(0);
  Seconds(10);
  EXPECT_FALSE(Service().IsSignedIn());
  engine::Time::SetTimeScale(1);
  Seconds(5.1);
  EXPECT_TRUE(Service().IsSignedIn());
}

TEST_F(PlayServicesTest, SignedOutTheButtonsStartASignInAndOpenNothingSignedInTheAchievementsOpen) {
  StartGame();
  struct Case {
    const char* name;
    void (*tap)();
  };
  const Case cases[] = {{"Achievement_Click", [] { Play().Achievement_Click(); }},
                        {"IncrementEvent", [] { Play().IncrementEvent("any"); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left the service signed in; reopening it makes this tap start signed out
    // again.
    Service().OpenInMemory();
    c.tap();
    EXPECT_EQ(Service().OpenScreen(), nullptr);
    // The frame lets the requested sign-in finish. The screen is checked again afterwards because
    // a completed sign-in must not open what the tap was for.
    Frames(1);
    EXPECT_TRUE(Service().IsSignedIn()) << "the tap asked for a sign-in";
    EXPECT_EQ(Service().OpenScreen(), nullptr);
  }

  // No reopening here: these two calls need the sign-in that the last case left behind.
  Play().IncrementEvent("any");
  EXPECT_EQ(Service().OpenScreen(), nullptr) << "signed in, an event does nothing";
  Play().Achievement_Click();
  EXPECT_EQ(OpenScreenName(), AchievementsScreen::kName);
}

TEST_F(PlayServicesTest, TheLeaderboardButtonsLogAndOpenTheBoardAskedFor) {
  StartGame();
  struct Case {
    const char* name;
    void (*tap)();
    std::string screen;
  };
  // Covers the call without a board and the call with one. A board the service does not know opens
  // nothing, but the tap is still logged.
  const Case cases[] = {
      {"all boards", [] { Play().LeaderBoard_Click(); }, LeaderboardScreen::kName},
      {"the duel board", [] { Play().LeaderBoard_Click(GPGSIds::leaderboard_leaderboard_highscore); },
       LeaderboardScreen::kName},
      {"a board that is not ours", [] { Play().LeaderBoard_Click("CgkI_unknown"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes the screen opened by the case before; otherwise the last case would find the duel
    // board still open.
    Service().OpenInMemory();
    engine::Log::Capture log;
    c.tap();
    EXPECT_TRUE(LogHas(log, "leaderclicked", engine::LogLevel::Debug));
    EXPECT_EQ(OpenScreenName(), c.screen);
  }
}

TEST_F(PlayServicesTest, TheDuelScoreReachesTheLocalLeaderboardSignedOutAndZeroToo) {
  // Zero is a score like any other: the board must then hold one entry of 0, not stay empty.
  for (int points : {0, 2750}) {
    SCOPED_TRACE(points);
    // The second round starts from nothing, so its board holds 2750 alone and not the 0 of the
    // first round as well.
    ResetAll();
    Service().OpenInMemory();
    StartGame();
    SetUpDuel();
    Game().PlayGame();
    Game().AddPoints(points);
    // Guards the point of the test: had the delayed sign-in already run, the post would no longer
    // prove anything about a signed-out player.
    ASSERT_FALSE(Service().IsSignedIn());
    Game().OnlineGameOver();
    EXPECT_EQ(Scores(GPGSIds::leaderboard_leaderboard_highscore()), std::vector<std::int64_t>{points});
  }
}

TEST_F(PlayServicesTest, RevealingTwiceNeverUnlocksAndPostingUnlocks) {
  StartGame();
  const std::string level1 = GPGSIds::achievement_complete_level_1();
  Play().RevealAchievement(GPGSIds::achievement_complete_level_1);
  // The repeat matters: a second reveal must leave the state at Revealed and not carry it on to
  // Unlocked.
  Play().RevealAchievement(GPGSIds::achievement_complete_level_1);
  Frames(1);
  EXPECT_EQ(Service().StateOf(level1), AchievementState::Revealed);
  EXPECT_EQ(Service().StateOf(GPGSIds::achievement_complete_level_2()), AchievementState::Hidden);
  Play().PostAchievement(level1);
  EXPECT_EQ(Service().StateOf(level1), AchievementState::Unlocked);
  Play().RevealAchievement(level1);
  EXPECT_EQ(Service().StateOf(level1), AchievementState::Unlocked) << "a reveal never takes an unlock back";
}

TEST_F(PlayServicesTest, TheIdentifiersAreTheServiceSettingsWithReadableDefaults) {
  struct Name {
    // A reference to the identifier itself, not its text, so the same table can be asked again
    // after the settings have changed.
    const GameServiceId& id;
    const char* byDefault;
    const char* issued;
  };
  const Name names[] = {
      {GPGSIds::achievement_complete_world_1, "achievement_complete_world_1", "CgkIworld1xxxxxxxx"},
      {GPGSIds::achievement_10000_high_score, "achievement_10000_high_score", "CgkI10000xxxxxxxxx"},
      {GPGSIds::achievement_complete_level_2, "achievement_complete_level_2", "CgkIlevel2xxxxxxxx"},
      {GPGSIds::leaderboard_leaderboard_highscore, "leaderboard_leaderboard_highscore", "CgkIboardxxxxxxxxx"},
      {GPGSIds::achievement_complete_level_1, "achievement_complete_level_1", "CgkIlevel1xxxxxxxx"},
      {GPGSIds::achievement_5000_high_score, "achievement_5000_high_score", "CgkI5000xxxxxxxxxx"},
  };
  TempFolder dir;
  ASSERT_TRUE(OpenGameServices(dir.path()));
  EXPECT_TRUE(Service().IsBackedByFile());
  EXPECT_TRUE(std::filesystem::exists(dir / "services.json")) << "written with the defaults";
  for (const Name& n : names) EXPECT_EQ(n.id(), n.byDefault);

  // Issued identifiers replace the defaults entry by entry, in the file's order.
  std::string text = servicetest::ReadFile(dir / "services.json");
  for (const Name& n : names) {
    // The quotes are part of the search, so only a complete JSON string matches and not a piece of
    // a longer one.
    const std::string quoted = std::string("\"") + n.byDefault + "\"";
    const auto at = text.find(quoted);
    ASSERT_NE(at, std::string::npos) << n.byDefault;
    text.replace(at, quoted.size(), std::string("\"") + n.issued + "\"");
  }
  servicetest::WriteFile(dir / "services.json", text);
  ASSERT_TRUE(OpenGameServices(dir.path()));
  for (const Name& n : names) EXPECT_EQ(n.id(), n.issued) << n.byDefault;

  StartGame();
  // The calling code still passes the same constants; the score and the reveal must turn up under
  // the issued texts.
  Play().ScorePost(120, GPGSIds::leaderboard_leaderboard_highscore);
  Play().RevealAchievement(GPGSIds::achievement_complete_world_1);
  EXPECT_EQ(Scores("CgkIboardxxxxxxxxx"), std::vector<std::int64_t>{120});
  EXPECT_EQ(Service().StateOf("CgkIworld1xxxxxxxx"), AchievementState::Revealed);
  Service().OpenInMemory();  // before the folder goes
}

TEST_F(PlayServicesTest, EntriesThatNameTheirRoleMatchWhereverTheyStand) {
  TempFolder dir;
  // Three entries name a role and stand in a mixed order: level1 comes last and is still found.
  // Only the second entry has to be matched by position.
  servicetest::WriteFile(dir / "services.json", R"({
    "leaderboard": {"id": "board"},
    "achievements": [
      {"role": "score10000", "id": "ten", "title": "Ten"},
      {"id": "second", "title": "Unnamed, second"},
      {"role": "world1", "id": "world", "title": "World"},
      {"role": "level1", "id": "one", "title": "One"}
    ]})");
  ASSERT_TRUE(OpenGameServices(dir.path()));
  EXPECT_EQ(GPGSIds::achievement_complete_level_1(), "one");
  EXPECT_EQ(GPGSIds::achievement_complete_level_2(), "second") << "no role: by its place";
  EXPECT_EQ(GPGSIds::achievement_complete_world_1(), "world");
  EXPECT_EQ(GPGSIds::achievement_10000_high_score(), "ten");
  EXPECT_EQ(GPGSIds::achievement_5000_high_score(), "achievement_5000_high_score")
      << "its place holds another role: the default";
  Service().OpenInMemory();  // before the folder goes
}

}  // namespace
