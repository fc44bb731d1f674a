/*
 * Checks the leaderboard screen as a player meets it: scores go in through the service, the screen
 * opens over a menu, and its texts, layout and taps are read back. Rows are compared with
 * TopScores, so screen and service must agree on order and length. A second test covers a
 * leaderboard without scores and an identifier the service does not know.
 */
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "services/LeaderboardScreen.h"
#include "support/LogCount.h"

using namespace servicetest;

class LocalGameServiceLeaderboardScreen : public ScreenTest {};

TEST_F(LocalGameServiceLeaderboardScreen, TheLeaderboardShowsTheBestTenOverTheGameAndCloses) {
  // The game's own menu below, with a button the overlay must cover.
  engine::GameObject* menu = engine::GameObject::Create("Menu");
  menu->AddComponent<engine::Canvas>().sortOrder = 10;
  engine::GameObject* play = engine::GameObject::Create("MenuPlay", &menu->transform());
  // The button fills the whole menu, so any tap the overlay lets through would be counted.
  play->AddComponent<engine::UIRect>().Stretch();
  play->AddComponent<engine::Image>("ui/button.svg");
  int plays = 0;
  play->AddComponent<engine::Button>().onClick.AddListener([&] { ++plays; });

  // Twelve scores for ten rows: 2 and 0 fall off the end and 3 comes tenth. The two 900s both
  // stay, at ranks 5 and 6. The clock moves before each report so that they do not all carry the
  // same time.
  for (std::int64_t score : {40, 1234567, 900, 0, 15000, 900, 77, 3, 5000, 61, 2, 88888}) {
    engine::Clock::Advance(90);
    service().ReportScore(score, kBoard, nullptr);
  }
  // Signing in is what adds the player's name to the subtitle; the test below does not sign in and
  // sees the board's name alone.
  service().Authenticate(nullptr);
  Frame();
  ASSERT_NE(service().ShowLeaderboardUI(), nullptr);
  Frame();

  EXPECT_EQ(TextOf("LeaderboardTitle"), "Leaderboard");
  EXPECT_EQ(TextOf("LeaderboardSubtitle"), "Duel High Scores  \u00b7  " + service().PlayerName());
  const auto top = service().TopScores(kBoard);
  ASSERT_EQ(top.size(), 10u);
  const engine::RectF panel = RectOf("LeaderboardScreenPanel");
  const engine::RectF close = RectOf("ServiceClose");
  EXPECT_TRUE(Inside(panel, {0, 0, 1920, 1080}));
  EXPECT_TRUE(Inside(close, panel));
  for (std::size_t rank = 1; rank <= 10; ++rank) {
    const std::string row = "LeaderboardRow" + std::to_string(rank);
    SCOPED_TRACE(row);
    EXPECT_EQ(TextOf(row + "Rank"), std::to_string(rank));
    EXPECT_EQ(TextOf(row + "Score"), GroupThousands(top[rank - 1].score));
    EXPECT_EQ(TextOf(row + "Date"), top[rank - 1].at.substr(0, 16));
    EXPECT_TRUE(Inside(RectOf(row), panel));
    EXPECT_FALSE(Overlap(RectOf(row), close));
    if (rank > 1) {
      EXPECT_FALSE(Overlap(RectOf(row), RectOf("LeaderboardRow" + std::to_string(rank - 1))));
    }
  }
  EXPECT_EQ(TextOf("LeaderboardRow1Score"), "1,234,567");
  EXPECT_EQ(TextOf("LeaderboardRow10Score"), "3");
  EXPECT_EQ(Shown("LeaderboardRow11"), nullptr);
  EXPECT_EQ(Shown("LeaderboardEmpty"), nullptr);

  Tap(engine::UISystem::CentreOf(*Shown("LeaderboardRow5")));  // on the panel, over the menu's button
  EXPECT_EQ(plays, 0);
  Tap(engine::UISystem::CentreOf(*Shown("ServiceClose")));
  EXPECT_EQ(Shown("LeaderboardScreen"), nullptr);
  EXPECT_EQ(service().OpenScreen(), nullptr);
  // The same menu button now gets the tap, which proves that it was the overlay that kept the
  // count at 0 before.
  Tap({960, 540});
  EXPECT_EQ(plays, 1);
}

TEST_F(LocalGameServiceLeaderboardScreen, AnEmptyLeaderboardSaysSoAndAnUnknownOneOpensNothing) {
  // A score reported under another identifier must not turn up on this board.
  service().ReportScore(500, "leaderboard_other", nullptr);
  ASSERT_NE(service().ShowLeaderboardUI(kBoard), nullptr);
  Frame();
  EXPECT_EQ(TextOf("LeaderboardEmpty"), "No scores yet");
  EXPECT_EQ(Shown("LeaderboardRow1"), nullptr);
  EXPECT_EQ(TextOf("LeaderboardSubtitle"), "Duel High Scores");

  // Capturing starts only now, so the single error line counted below belongs to the unknown
  // identifier.
  engine::Log::Capture log;
  EXPECT_EQ(service().ShowLeaderboardUI("leaderboard_other"), nullptr);
  EXPECT_EQ(engine::testing::ErrorLines(log), 1u);
  EXPECT_NE(Shown("LeaderboardScreen"), nullptr) << "the open screen stays";
}
