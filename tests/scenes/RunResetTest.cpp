// A new run in the same process (the next test, benchmark or replay) plays exactly as the first,
// whatever the run before it left behind.
#include <string>

#include "Scripts/Controllers/DataController.h"
#include "automation/GameDump.h"
#include "engine/core/Clock.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

class RunResetTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetClock();
  }
  void TearDown() override {
    SceneTest::TearDown();
    engine::Clock::UseSystemClock();
  }
  // The clock is the world's, not the run's: each run starts on the same day and hour.
  static void SetClock() { engine::Clock::Set(*engine::LocalDateTime::Parse("2026-06-01 12:00:00")); }

  // A fresh run: the bot plays level 3 for twenty seconds. What the state dump shows, the named UI
  // and the saved progress, as one text.
  static std::string PlayLevelThree() {
    Restart();
    SetClock();
    StartGame();
    StartLevelFromCommandLine(3);
    StartAutoplay();
    Seconds(20);
    nlohmann::ordered_json seen;
    DumpGameState(seen["game"]);
    engine::DumpNamedUi(seen["ui"]);
    seen["saved"] = engine::PlayerPrefs::GetString(DataController::LevelPlayerPref);
    seen["time"] = engine::Time::time();
    return seen.dump();
  }

  // A run left in the middle of things: a duel under way with the bot playing, then the pause
  // key held down, the pointer pressed and held, time slowed, a level's enemies and shots alive.
  static void LeaveADuelInTheMiddle() {
    Restart();
    StartGame();
    StartDuelFromCommandLine();
    StartAutoplay();
    Seconds(6);
    engine::Input::InjectKey(engine::Key::Escape, true);
    engine::Input::InjectPointer({400, 300}, true);
    Frames(3);
    engine::Time::SetTimeScale(0.5f);
  }
};

TEST_F(RunResetTest, ASecondRunAfterADirtyOnePlaysAsTheFirst) {
  const std::string first = PlayLevelThree();
  ASSERT_NE(first.find("\"balls\""), std::string::npos) << first;
  LeaveADuelInTheMiddle();
  EXPECT_EQ(PlayLevelThree(), first);
}

}  // namespace
