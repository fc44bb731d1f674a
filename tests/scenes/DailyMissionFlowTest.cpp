// The daily missions through the real game: the draw of a fresh start, the panel, a level played
// by the bot advancing its missions, a restart from the store's file, and the renewal a day later.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DailyMission.h"
#include "engine/core/Clock.h"
#include "game/DailyStore.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using dailytest::Counters;
using dailytest::Slots;
using engine::Clock;
using scenetest::SceneTest;

constexpr const char* kStart = "2026-06-01 12:00:00";
// Level 1 holds one L ball: it, its two M balls and their four S balls.
constexpr int kLevel1Balls = 7;

class DailyMissionFlowTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Clock::Set(*engine::LocalDateTime::Parse(kStart));
    Clock::Advance(0.5);
    dir_ = std::filesystem::temp_directory_path() / ("splitshot-daily-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    SceneTest::TearDown();
    engine::PlayerPrefs::OpenInMemory();
    Clock::UseSystemClock();
    std::filesystem::remove_all(dir_);
  }

  // A new run of the app on the store's file, after a normal quit of the previous one.
  void RestartOnTheFile() {
    engine::PlayerPrefs::Close();
    Restart();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    StartGame();
  }
  static DailyMission& Daily() { return DailyMission::Instance(); }
  static std::string Label(std::string_view name) {
    const engine::GameObject* o = Named(name);
    const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<missing>";
  }

  std::filesystem::path dir_;
};

TEST_F(DailyMissionFlowTest, AFreshStartDrawsThreeMissionsThatThePanelShows) {
  StartGame();
  const Slots drawn = dailytest::StoredMissions();
  EXPECT_TRUE(dailytest::InTheirRanges(drawn));
  EXPECT_EQ(dailytest::StoredTime(), kStart);
  Tap("DailyMissionButton");
  ASSERT_TRUE(Shown("DailyMissionPanel"));
  const auto& table = Daily()._DailyMissionDetails;
  EXPECT_EQ(Label("SlotDetails1"), dailytest::Numbered(table, drawn[0]).Description());
  EXPECT_EQ(Label("SlotDetails3"), dailytest::Numbered(table, drawn[2]).Description());
  EXPECT_EQ(Label("GoalsProgressText2"),
            "0/" + std::to_string(dailytest::Numbered(table, drawn[1]).TaskAmount()));
  EXPECT_EQ(Label("Gems3"), "Reward :  20 Coins, 2 Shields, 2 Spread Fires");
  Seconds(1);
  EXPECT_EQ(Label("DailyMissionTimer"), "New Goals In \n23:59:59");
  Tap("DailyMissionCloseButton");
  EXPECT_FALSE(Shown("DailyMissionPanel"));
}

TEST_F(DailyMissionFlowTest, HoldingTheFireButtonCountsEveryFrameAndThePressAndTheRelease) {
  dailytest::StoreDraw({0, 7, 19}, kStart);  // slot 3: fire 300 times
  StartGame();
  StartLevelFromCommandLine(2);
  Tap("PlayButton");
  // The fire button of whichever control scheme is in use.
  ASSERT_TRUE(RunUntil([] { return Shown("FireButton") || Shown("SideFireButton"); }, 2));
  const engine::Vec2 at =
      engine::UISystem::CentreOf(*Named(Shown("FireButton") ? "FireButton" : "SideFireButton"));
  engine::Input::InjectPointer(at, true);
  Frames(30);
  engine::Input::InjectPointer(at, false);
  Frames(2);
  EXPECT_EQ(Daily().Progress[2], 30 + 2);
  EXPECT_EQ(dailytest::DailyProgress()[2], 32);
}

TEST_F(DailyMissionFlowTest, ALevelAdvancesItsMissionsARestartKeepsThemAndADayLaterTheyRenew) {
  ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
  // Slot 1 counts balls hit, slot 2 the score (12 wins it), slot 3 fire.
  dailytest::StoreDraw({0, 15, 19}, kStart);
  StartGame();
  StartLevelFromCommandLine(1);
  StartAutoplay();
  ASSERT_TRUE(RunUntil(AutoplayDone, 240));
  ASSERT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
  const Slots progress = Daily().Progress;
  EXPECT_EQ(progress[0], kLevel1Balls);
  EXPECT_EQ(progress[1], Game().Score());
  EXPECT_GE(progress[2], kLevel1Balls) << "every hit took a shot";
  EXPECT_TRUE(dailytest::PrizeMarked(2));
  const Counters held = dailytest::Held();
  EXPECT_EQ(held.shields, 2) << "slot 2's prize";

  RestartOnTheFile();
  EXPECT_EQ(Daily().SlotID, (Slots{0, 15, 19}));
  EXPECT_EQ(Daily().Progress, progress);
  EXPECT_EQ(dailytest::StoredTime(), kStart);
  Daily().UnlockAchievements(DailyGoalsTasks::getScore, 500);
  EXPECT_EQ(dailytest::Held(), held) << "a prize once per draw, across restarts too";
  Tap("DailyMissionButton");
  EXPECT_EQ(Label("GoalsProgressText1"), std::to_string(kLevel1Balls) + "/100");
  Tap("DailyMissionCloseButton");

  Clock::Advance(24 * 3600);
  Seconds(1.1);
  EXPECT_NE(dailytest::StoredTime(), kStart);
  EXPECT_EQ(Daily().Progress, (Slots{0, 0, 0}));
  EXPECT_FALSE(dailytest::PrizeMarked(2));
  // Slot 2's own kind at its goal (slot 1's score goals are far beyond any slot 2 goal).
  const DailyMissionSlot& second = dailytest::Numbered(Daily()._DailyMissionDetails, Daily().SlotID[1]);
  Daily().UnlockAchievements(second.DailyTask(), second.TaskAmount());
  EXPECT_EQ(dailytest::Held(), (Counters{held.coins + 5, held.shields + 2, held.spreadFire}));
  // The renewal reached the file with the new draw.
  RestartOnTheFile();
  EXPECT_EQ(Daily().SlotID, dailytest::StoredMissions());
  EXPECT_NE(dailytest::StoredTime(), kStart);
}

// The whole program: a script's opening seed and clock lines fix the draw and its time.
TEST_F(DailyMissionFlowTest, AScriptsSeedAndClockFixTheDrawOfTheFirstFrame) {
  Slots first{};
  for (int run = 0; run < 2; ++run) {
    std::filesystem::remove_all(dir_);
    const std::filesystem::path script = dir_.string() + ".script";
    {
      std::ofstream out(script);
      out << "seed 5\nclock set \"2026-03-01 09:30:00\"\nframes 2\nquit\n";
    }
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                                SPLITSHOT_BINARY + " --headless --script " + script.string() +
                                " --data-dir " + dir_.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(script);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    EXPECT_EQ(dailytest::StoredTime(), "2026-03-01 09:30:00");
    const Slots drawn = dailytest::StoredMissions();
    EXPECT_TRUE(dailytest::InTheirRanges(drawn));
    if (run == 0) first = drawn;
    EXPECT_EQ(drawn, first);
    engine::PlayerPrefs::Close();
  }
}

}  // namespace
