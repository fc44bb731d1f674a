// A source against both back ends: the silent one and SDL_mixer on the dummy driver.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using testing::Device;

class AudioSourceTest : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    testing::StartAudio(GetParam());
    ASSERT_STREQ(Audio::backend().name(), testing::DeviceName(GetParam()));
    // Long enough that no clip ends while a test looks at it, whatever the machine's speed.
    music.SetLoop(true);
    music.SetClip(&a);
  }
  void TearDown() override { Audio::Shutdown(); }

  AudioClip a = testing::ToneClip("a", 30.0, 100);
  AudioClip b = testing::ToneClip("b", 30.0, 66);
  AudioSource music, effects;
};

TEST_P(AudioSourceTest, HoldsOneClipAtATime) {
  AudioBackend& backend = Audio::backend();
  music.Play();
  effects.SetClip(&b);
  effects.Play();
  EXPECT_EQ(backend.ActiveVoices(), 2);

  // A second clip on the same source replaces the first; the other source plays on.
  music.SetClip(&b);
  EXPECT_FALSE(music.isPlaying()) << "changing the clip stops the old one";
  music.Play();
  EXPECT_EQ(backend.PlayingClip(music.voice()), &b);
  EXPECT_EQ(backend.PlayingClip(effects.voice()), &b);
  EXPECT_EQ(backend.ActiveVoices(), 2);

  // Playing again restarts rather than layering.
  music.Play();
  music.Play();
  EXPECT_EQ(backend.ActiveVoices(), 2);

  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(backend.PlayingClip(music.voice()), nullptr);
  EXPECT_TRUE(effects.isPlaying());

  effects.SetClip(nullptr);
  effects.Play();
  EXPECT_FALSE(effects.isPlaying()) << "a source without a clip plays nothing";
  EXPECT_EQ(backend.ActiveVoices(), 0);
}

TEST_P(AudioSourceTest, VolumeIsClampedAndReachesTheSoundPlaying) {
  struct Case {
    float set, expected;
  };
  const Case cases[] = {{0.25f, 0.25f},
                        {1.7f, 1.0f},
                        {-0.5f, 0.0f},
                        {0.8f, 0.8f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {1.0f, 1.0f}};
  music.Play();
  for (const Case& c : cases) {
    music.SetVolume(c.set);
    EXPECT_EQ(music.volume(), c.expected) << "set " << c.set;
    // SDL_mixer keeps volume in 1/128 steps.
    EXPECT_NEAR(Audio::backend().Volume(music.voice()), c.expected, 1.0 / 128) << "set " << c.set;
    EXPECT_TRUE(music.isPlaying());
  }
  // A volume set before Play is the one the sound starts with.
  effects.SetVolume(0.5f);
  effects.SetClip(&b);
  effects.Play();
  EXPECT_NEAR(Audio::backend().Volume(effects.voice()), 0.5f, 1.0 / 128);
}

TEST_P(AudioSourceTest, SourcesSurviveABackEndChange) {
  music.Play();
  Audio::Shutdown();
  EXPECT_FALSE(music.isPlaying());
  testing::StartAudio(GetParam());
  music.SetVolume(0.5f);
  music.Play();
  EXPECT_TRUE(music.isPlaying()) << "a clip loaded before the change plays after it";
  EXPECT_NEAR(Audio::backend().Volume(music.voice()), 0.5f, 1.0 / 128);

  // A copy keeps the settings, gets a voice of its own and is not playing.
  AudioSource copy = music;
  EXPECT_NE(copy.voice(), music.voice());
  EXPECT_EQ(copy.clip(), &a);
  EXPECT_TRUE(copy.loop());
  EXPECT_FALSE(copy.isPlaying());
  copy.Play();
  EXPECT_EQ(Audio::backend().ActiveVoices(), 2);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceTest, ::testing::Values(Device::Silent, Device::Mixer),
                         [](const auto& test) {
                           return std::string(test.param == Device::Silent ? "Silent" : "Mixer");
                         });

}  // namespace
}  // namespace engine
