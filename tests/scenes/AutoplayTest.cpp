// The autoplay bot plays the real game through the input a person uses, and wins the first levels.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Scripts/Common/GameDataJson.h"
#include "Scripts/Controllers/DataController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

class AutoplayTest : public SceneTest {
 protected:
  static bool Completed(int level) {
    const std::optional<GameData> data =
        GameDataFromJson(engine::PlayerPrefs::GetString(DataController::LevelPlayerPref));
    return data && data->_data.at(static_cast<size_t>(level - 1))->Unlocked();
  }
};

TEST_F(AutoplayTest, TheBotCompletesTheFirstThreeLevels) {
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    Restart();
    StartGame();
    StartLevelFromCommandLine(level);
    StartAutoplay();
    ASSERT_TRUE(RunUntil(AutoplayDone, 240));
    EXPECT_EQ(Hud().FinalResultMsg->text(), "Level Complete");
    EXPECT_TRUE(Completed(level));
    EXPECT_GE(Game().star(), 1);
  }
}

TEST_F(AutoplayTest, FromTheMenuTheBotGoesToTheNextLevelToPlay) {
  StartGame();
  StartAutoplay();
  ASSERT_TRUE(RunUntil([] { return LevelManager::IsInitialized() && engine::Time::timeScale() > 0; }, 10));
  EXPECT_EQ(Game().LevelId, 1);
  EXPECT_FALSE(Shown("StartScreen"));
  EXPECT_FALSE(AutoplayDone());
  StopAutoplay();
  EXPECT_FALSE(engine::Input::GetKey(engine::Key::Left));
  EXPECT_FALSE(engine::Input::GetKey(engine::Key::Right));
}

TEST_F(AutoplayTest, TheBotTakesTheRevive) {
  StartGame();
  StartLevelFromCommandLine(9);  // two Xl balls: plenty left when the player's grace ends
  StartAutoplay();
  ASSERT_TRUE(RunUntil([] { return engine::Time::timeScale() > 0; }, 3));
  DropABallOnThePlayer();
  ASSERT_TRUE(RunUntil([] { return Game().ReviveDialogOpen(); }, 0.5));
  ASSERT_TRUE(RunUntil([] { return !Game().ReviveDialogOpen(); }, 2.5));
  EXPECT_TRUE(Game().isrevive);
  EXPECT_TRUE(LevelManager::Instance().Player->activeSelf());
  Seconds(2.5);
  // Taken, not let run out: play goes on (the bot may even clear the level meanwhile).
  EXPECT_TRUE(!Game().isgameended || Completed(9)) << "the level failed after the revive was taken";
}

// The whole program: --headless --level 1 --autoplay ends by itself once the level is won.
TEST_F(AutoplayTest, TheCommandLineRunEndsWithTheLevelWon) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("splitshot-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + SPLITSHOT_BINARY +
                              " --headless --seed 3 --level 1 --autoplay --data-dir " + dir.string() +
                              " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
  EXPECT_TRUE(Completed(1));
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::OpenInMemory();
  std::filesystem::remove_all(dir);
}

}  // namespace
