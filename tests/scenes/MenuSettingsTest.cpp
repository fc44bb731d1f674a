// The settings panel through the real menu scene: the first start's defaults, the three switches
// as taps, what they store, what survives a restart (read back from the store's own file), and
// stored values the game never writes.
#include <sqlite3.h>

#include "Scripts/Controllers/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PrefsStore.h"
#include "scenes/MenuLinks.h"
#include "tests/engine/platform/SqliteProbe.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::PlayerPrefs;
using scenetest::SceneTest;

// Drives the settings panel by taps and compares three views of each setting: the caption on its
// button, the value in PlayerPrefs and the state of the controller or sound manager that uses it.
// Values a case wants the game to find are stored before StartGame, because the menu reads them as
// it starts. The cases about the disk open the store in a temporary directory and read its file
// through a second connection.
class MenuSettingsTest : public SceneTest {
 protected:
  static UIController& Ui() { return UIController::Instance(); }
  // A button's caption is a separate object named after it: "MusicButton" gives
  // "MusicButtonLabel".
  static std::string Caption(const char* button) {
    return Named(std::string(button) + "Label")->GetComponent<engine::Text>()->text();
  }
  static void OpenSettings() {
    Tap("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
  }
};

TEST_F(MenuSettingsTest, TheFirstStartWritesTheDefaultsAndShowsThem) {
  StartGame();
  // The fallback of -1 is no scheme's number, so a key that was never written fails here instead
  // of passing for a default.
  EXPECT_EQ(PlayerPrefs::GetInt("Controller", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("Music"), "ON");
  EXPECT_EQ(PlayerPrefs::GetString("Sound"), "ON");
  OpenSettings();
  // The space at the end belongs to the caption; the comparison is exact.
  EXPECT_EQ(Caption("ControllerButton"), "SideButtons ");
  EXPECT_EQ(Caption("MusicButton"), "ON");
  EXPECT_EQ(Caption("SoundButton"), "ON");
}

TEST_F(MenuSettingsTest, TheControlsButtonAlternatesTheSchemeAndStoresIt) {
  struct Case {
    int stored;
    int next;
    const char* label;
    Constants::controllerType scheme;
  };
  // A press stores the old number plus one and goes back to 0 at 2: 1 + 1 gives 0, and 0 + 1 gives
  // 1. The label and the scheme belong to the new number, not to the stored one.
  const Case cases[] = {
      {1, 0, "BUTTONS", Constants::controllerType::Buttons},
      {0, 1, "SideButtons ", Constants::controllerType::TouchToMove},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Restart();
    PlayerPrefs::SetInt("Controller", c.stored);
    StartGame();
    OpenSettings();
    Tap("ControllerButton");
    EXPECT_EQ(Caption("ControllerButton"), c.label);
    EXPECT_EQ(Ui()._CT, c.scheme);
    EXPECT_EQ(PlayerPrefs::GetInt("Controller", -1), c.next);
  }
}

TEST_F(MenuSettingsTest, MusicAndSoundSwitchOffAndOnAgain) {
  StartGame();
  OpenSettings();
  SoundManager& sound = SoundManager::Instance();
  Tap("MusicButton");
  EXPECT_EQ(Caption("MusicButton"), "OFF");
  EXPECT_EQ(PlayerPrefs::GetString("Music"), "OFF");
  EXPECT_EQ(sound.musicVolume(), 0.0f);
  EXPECT_TRUE(sound.BackgroundMusic.isPlaying()) << "muted, not stopped";
  Tap("SoundButton");
  EXPECT_EQ(Caption("SoundButton"), "OFF");
  EXPECT_EQ(PlayerPrefs::GetString("Sound"), "OFF");
  EXPECT_EQ(sound.effectVolume(), 0.0f);

  // Stopped by hand first: muting leaves the music playing, so without this the check below would
  // pass even if switching on never started it.
  sound.BackgroundMusic.Stop();
  Tap("MusicButton");
  EXPECT_EQ(Caption("MusicButton"), "ON");
  EXPECT_EQ(sound.musicVolume(), 1.0f);
  EXPECT_TRUE(sound.BackgroundMusic.isPlaying()) << "switched on, the music plays";
  Tap("SoundButton");
  EXPECT_EQ(sound.effectVolume(), 1.0f);
}

TEST_F(MenuSettingsTest, SettingsSurviveARestartInTheStoresFile) {
  engine::testing::TempDir dir;
  // Opened before StartGame, so the defaults of the first start go into this file too; the
  // untouched "Sound" is read back from it as "ON".
  PlayerPrefs::Open(dir.path());
  StartGame();
  OpenSettings();
  Tap("ControllerButton");
  Tap("MusicButton");
  // Already on disk, before any quit: a second connection reads them.
  {
    engine::testing::SqliteProbe probe(dir / "prefs.sqlite3");
    ASSERT_TRUE(probe.ok());
    EXPECT_EQ(probe.TypeOf("Controller"), SQLITE_INTEGER);
    EXPECT_EQ(probe.TextOf("Controller"), "0");
    EXPECT_EQ(probe.TextOf("Music"), "OFF");
    EXPECT_EQ(probe.TextOf("Sound"), "ON");
  }
  // Closed and opened again around the restart, so the second run has its values from the file and
  // not from what the first run held in memory.
  PlayerPrefs::Close();

  Restart();
  PlayerPrefs::Open(dir.path());
  StartGame();
  EXPECT_EQ(Ui()._CT, Constants::controllerType::Buttons);
  EXPECT_FALSE(Ui()._isMusic);
  EXPECT_TRUE(Ui()._isSound);
  OpenSettings();
  EXPECT_EQ(Caption("ControllerButton"), "BUTTONS");
  EXPECT_EQ(Caption("MusicButton"), "OFF");
  PlayerPrefs::Close();
}

TEST_F(MenuSettingsTest, StoredValuesTheGameNeverWritesStartItWithoutHarm) {
  PlayerPrefs::SetInt("Controller", 7);
  PlayerPrefs::SetString("Music", "maybe");
  PlayerPrefs::SetString("Sound", "ON");
  StartGame();
  // 7 is neither scheme: the label and scheme keep what the scene gave them; "maybe" is off.
  EXPECT_EQ(Ui()._CT, Constants::controllerType::TouchToMove);
  EXPECT_FALSE(Ui()._isMusic);
  EXPECT_EQ(SoundManager::Instance().musicVolume(), 0.0f);
  OpenSettings();
  EXPECT_EQ(Caption("ControllerButton"), "SideButtons ");
  EXPECT_EQ(Caption("MusicButton"), "maybe") << "the stored text is shown as it is";
  // The first press goes on from the stored value: 7 + 1 is 2 or more, so 0.
  Tap("ControllerButton");
  EXPECT_EQ(PlayerPrefs::GetInt("Controller", -1), 0);
  EXPECT_EQ(Caption("ControllerButton"), "BUTTONS");
  // Any stored text but "ON" counts as off, so the press on "maybe" switches the music on.
  Tap("MusicButton");
  EXPECT_EQ(Caption("MusicButton"), "ON");
  // The menu still works.
  Tap("SettingsCloseButton");
  Tap("MainMenuPlayButton");
  EXPECT_TRUE(Shown("WorldSelection"));
}

TEST_F(MenuSettingsTest, QuitSavesTheStoreAndEndsTheRun) {
  engine::testing::TempDir dir;
  PlayerPrefs::Open(dir.path());
  StartGame();
  PlayerPrefs::SetInt("Slt2", 12);  // not flushed yet
  OpenSettings();
  Tap("QuitButton");
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The request outlasts the tap that made it, so it is taken back before it can reach a later
  // case.
  engine::Application::ClearQuitRequest();
  // The store is still open here, so what the probe finds was written by the quit button and not
  // by Close.
  engine::testing::SqliteProbe probe(dir / "prefs.sqlite3");
  EXPECT_EQ(probe.TextOf("Slt2"), "12") << "on disk before the loop even stops";
  PlayerPrefs::Close();
}

TEST_F(MenuSettingsTest, LinksOpenOnlyAsWebPagesAndHeadlessAreOnlyLogged) {
  StartGame();
  OpenSettings();
  {
    engine::Log::Capture log;
    Tap("PrivacyButton");
    EXPECT_TRUE(log.Contains("OpenURL " + MenuLinks::Defaults().privacy + " (headless: not opened)"));
  }
  MenuLinks odd = MenuLinks::Defaults();
  odd.rateUs = "file:///etc/passwd";
  // The links are shared state, replaced for the whole process; the case puts the defaults back at
  // its end so that later cases do not get the odd one.
  MenuLinks::Use(odd);
  {
    // A fresh capture for this tap alone, so the line logged for the privacy link cannot take part
    // in the check.
    engine::Log::Capture log;
    Tap("RateUsButton");
    EXPECT_TRUE(log.ContainsError(
        "refused to open \"file:///etc/passwd\": only http:// and https:// links are opened"));
  }
  MenuLinks::Use(MenuLinks::Defaults());
}

}  // namespace
