// The desktop settings through the settings panel, kept in a store on disk across a restart: the
// volume levels, muting in the background, and a key rebound on the controls screen.
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Controls/ControlBindings.h"
#include "Scripts/Controllers/SoundManager.h"
#include "engine/ui/Slider.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using scenetest::SceneTest;

class SettingsRestartTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("splitshot-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenInMemory();
    std::filesystem::remove_all(dir_);
    SceneTest::TearDown();
  }
  // As the program does at a new start: everything afresh but the store, read again from its file.
  void RestartWithTheSameStore() {
    engine::ResetEngine();
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
    StartGame();
  }
  static std::string TextOf(std::string_view name) {
    return Named(name)->GetComponent<engine::Text>()->text();
  }
  // A TextButton's caption is its only text child.
  static std::string CaptionOf(std::string_view button) {
    for (engine::Transform* t : Named(button)->transform().children()) {
      if (auto* text = t->gameObject().GetComponent<engine::Text>()) return text->text();
    }
    return "";
  }

  std::filesystem::path dir_;
};

TEST_F(SettingsRestartTest, VolumesMutingAndReboundKeysSurviveARestart) {
  StartGame();
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 1.0f) << "full volume at first";
  Tap("SettingsButton");
  Tap("MusicVolumeDown");
  Tap("MusicVolumeDown");
  Tap("SoundVolumeDown");
  EXPECT_EQ(TextOf("MusicVolumeValue"), "80");
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.8f) << "heard at once";
  EXPECT_FLOAT_EQ(SoundManager::Instance().effectsSource().volume(), 0.9f);
  Tap("MuteInBackground");

  Tap("ControlsScreenButton");
  Tap("FireKeyButton");
  Press(Key::Left);
  EXPECT_EQ(TextOf("ControlsMessage"), "Left arrow is already used for Walk left");
  Press(Key::F);
  EXPECT_EQ(TextOf("ControlsMessage"), "Fire: F");

  RestartWithTheSameStore();
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(SoundManager::Instance().effectsSource().volume(), 0.9f);
  EXPECT_EQ(Controls().Get(ControlAction::Fire, ControlDevice::Keyboard), Key::F);
  Tap("SettingsButton");
  EXPECT_EQ(TextOf("MusicVolumeValue"), "80");
  EXPECT_FLOAT_EQ(Named("MusicVolumeBar")->GetComponent<engine::Slider>()->value(), 80);
  EXPECT_EQ(CaptionOf("MuteInBackground"), "OFF");

  // OFF still means silence, whatever the level.
  Tap("MusicButton");
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.0f);
  Tap("MusicButton");
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.8f);

  Tap("ControlsScreenButton");
  Tap("ControlsDefaultsButton");
  EXPECT_EQ(Controls(), ControlBindings::Defaults());
}

TEST_F(SettingsRestartTest, TheGameFallsSilentInTheBackgroundOnlyWhileTheSettingSaysSo) {
  StartGame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  engine::Input::HandleEvent(e);
  Frames(1);
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.0f);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  engine::Input::HandleEvent(e);
  Frames(1);
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 1.0f);

  Tap("SettingsButton");
  Tap("MusicVolumeBar");  // a tap on the bar sets the level under it: its middle is half
  EXPECT_EQ(Named("MusicVolumeValue")->GetComponent<engine::Text>()->text(), "50");
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.5f);
  Tap("MuteInBackground");
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  engine::Input::HandleEvent(e);
  Frames(1);
  EXPECT_FLOAT_EQ(SoundManager::Instance().musicVolume(), 0.5f) << "the player asked to keep the sound";
}

}  // namespace
