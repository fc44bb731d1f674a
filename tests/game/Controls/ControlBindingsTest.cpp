/*
 * Checks which keys a control accepts, how bindings survive saving and loading, how they reach the
 * walking axis, and how the audio settings turn switches and sliders into gains. Most binding
 * checks start from the defaults and change a copy, which has no effect on input until SetControls
 * takes it. Saving and loading go through the global preference store, opened in memory so that no
 * test touches a real one. The controls in force and the engine's input state are global too, and
 * the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include "Controls/AudioSettings.h"
#include "Controls/ControlBindings.h"
#include "engine/app/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

using engine::Key;

// The controls set by a test outlive it, so they go back to the defaults before the engine is
// reset.
class ControlBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::PlayerPrefs::OpenInMemory(); }
  void TearDown() override {
    SetControls(ControlBindings::Defaults());
    engine::ResetEngine();
  }
};

TEST_F(ControlBindingsTest, AKeyInUseIsRefusedWithAMessageAndNothingChanges) {
  struct Case {
    ControlAction action;
    ControlDevice device;
    Key key;
    const char* refusal;  // null: accepted
  };
  // Each case starts again from the defaults, so the accepted F in the first row does not free
  // Space for the later ones. The refusal texts are compared word for word and name the key first,
  // then the action that holds it.
  const Case cases[] = {
      {ControlAction::Fire, ControlDevice::Keyboard, Key::F, nullptr},
      {ControlAction::Fire, ControlDevice::Keyboard, Key::Space, nullptr},  // its own key
      {ControlAction::Fire, ControlDevice::Keyboard, Key::Left, "Left arrow is already used for Walk left"},
      {ControlAction::Pause, ControlDevice::Keyboard, Key::W, "W is already used for Fire"},
      {ControlAction::Pause, ControlDevice::Keyboard, Key::Escape, "Escape is kept for the back key"},
      {ControlAction::Fire, ControlDevice::Keyboard, Key::Return, "Return is kept for menus"},
      {ControlAction::Fire, ControlDevice::Keyboard, Key::PadX, "Press a key on the keyboard"},
      {ControlAction::Fire, ControlDevice::Gamepad, Key::Space, "Press a button on the gamepad"},
      {ControlAction::Fire, ControlDevice::Gamepad, Key::PadStart, "Start is already used for Pause"},
      {ControlAction::WalkLeft, ControlDevice::Gamepad, Key::StickLeft, "Stick left is kept for walking"},
      {ControlAction::Fire, ControlDevice::Gamepad, Key::PadRightTrigger, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::KeyName(c.key)));
    ControlBindings b = ControlBindings::Defaults();
    const auto refusal = b.Bind(c.action, c.device, c.key);
    if (!c.refusal) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_EQ(b.Get(c.action, c.device), c.key);
    } else {
      // An unexpected acceptance turns into an empty text here and fails the comparison, instead
      // of reading an empty optional.
      EXPECT_EQ(refusal.value_or(""), c.refusal);
      EXPECT_EQ(b, ControlBindings::Defaults());
    }
  }
}

TEST_F(ControlBindingsTest, SavedBindingsLoadBackAndABadStoreGivesTheDefaults) {
  ControlBindings swapped = ControlBindings::Defaults();
  // Left and right swapped through a free key: the stored pair clashes with the defaults midway.
  ASSERT_FALSE(swapped.Bind(ControlAction::WalkLeft, ControlDevice::Keyboard, Key::J));
  // Bind returns a refusal or nothing, so false means accepted. Parking WalkLeft on J frees Left
  // for WalkRight, which in turn frees Right for WalkLeft; binding Right directly would be refused
  // while WalkRight still held it.
  ASSERT_FALSE(swapped.Bind(ControlAction::WalkRight, ControlDevice::Keyboard, Key::Left));
  ASSERT_FALSE(swapped.Bind(ControlAction::WalkLeft, ControlDevice::Keyboard, Key::Right));
  ASSERT_FALSE(swapped.Bind(ControlAction::Fire, ControlDevice::Gamepad, Key::PadRightShoulder));
  swapped.Save();
  EXPECT_EQ(engine::PlayerPrefs::GetString("Controls.Keyboard.WalkLeft"), "Right");
  EXPECT_EQ(ControlBindings::Load(), swapped);

  // The swapped walking keys saved above are still in the store, so equality with the defaults
  // shows that one bad entry discards the whole stored set, not just its own action.
  for (const char* bad : {"Nonsense", "Escape", "PadA"}) {  // unknown, reserved, the other device
    SCOPED_TRACE(bad);
    engine::PlayerPrefs::SetString("Controls.Keyboard.Pause", bad);
    engine::Log::Capture log;
    EXPECT_EQ(ControlBindings::Load(), ControlBindings::Defaults());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Error);
  }
}

TEST_F(ControlBindingsTest, SetControlsHandsTheWalkingKeysToTheAxis) {
  ControlBindings b = ControlBindings::Defaults();
  ASSERT_FALSE(b.Bind(ControlAction::WalkLeft, ControlDevice::Keyboard, Key::J));
  SetControls(b);
  engine::Input::InjectKey(Key::Left, true);
  EXPECT_EQ(engine::Input::GetAxis(engine::Axis::Horizontal), 0);
  engine::Input::InjectKey(Key::Left, false);
  // Each key is released before the next is pressed, so a reading of -1 comes from that key alone.
  for (Key key : {Key::J, Key::A}) {  // the bound key and the fixed second key
    engine::Input::InjectKey(key, true);
    EXPECT_EQ(engine::Input::GetAxis(engine::Axis::Horizontal), -1) << engine::KeyName(key);
    engine::Input::InjectKey(key, false);
  }
}

// This test does not use the fixture, so it opens the in-memory store itself.
TEST(AudioSettingsTest, AnOffSwitchIsSilenceAndTheSliderSetsTheLevelOfAnOnOne) {
  engine::PlayerPrefs::OpenInMemory();
  AudioSettings s;
  s.musicVolume = 40;
  s.soundVolume = 0;
  EXPECT_FLOAT_EQ(s.MusicGain(true, false), 0.4f);
  EXPECT_FLOAT_EQ(s.MusicGain(false, false), 0.0f);
  EXPECT_FLOAT_EQ(s.EffectsGain(true, false), 0.0f);
  EXPECT_FLOAT_EQ(s.MusicGain(true, true), 0.0f) << "muted in the background";
  s.muteInBackground = false;
  EXPECT_FLOAT_EQ(s.MusicGain(true, true), 0.4f);

  // Stored volumes outside 0 to 100 are pulled to the nearer end on loading: 250 becomes 100 and
  // -3 becomes 0.
  engine::PlayerPrefs::SetInt("MusicVolume", 250);
  engine::PlayerPrefs::SetInt("SoundVolume", -3);
  const AudioSettings read = AudioSettings::Load();
  EXPECT_EQ(read.musicVolume, 100);
  EXPECT_EQ(read.soundVolume, 0);
  EXPECT_TRUE(read.muteInBackground) << "on by default";
}

}  // namespace
