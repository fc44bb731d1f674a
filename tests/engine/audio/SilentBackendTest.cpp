// The headless back end keeps time the way a device would: a clip is playing for its length.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSilentTest : public ::testing::Test {
 protected:
  void SetUp() override { Audio::Init(true); }
  void TearDown() override { Audio::Shutdown(); }

  // Runs whole frames until `seconds` have passed.
  static void Step(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Audio::Update(kFrame);
  }

  AudioClip half = testing::ToneClip("half", 0.5);
  AudioSource source;
};

TEST_F(AudioSilentTest, AClipPlaysForItsLengthUnlessItLoops) {
  source.SetClip(&half);
  source.Play();
  Step(29 * kFrame);
  EXPECT_TRUE(source.isPlaying()) << "29 frames are shorter than 0.5 s";
  Audio::Update(kFrame);
  EXPECT_FALSE(source.isPlaying()) << "30 frames are 0.5 s";
  EXPECT_EQ(Audio::backend().PlayingClip(source.voice()), nullptr);

  // Playing again starts the clock again.
  source.Play();
  Step(0.4);
  source.Play();
  Step(0.4);
  EXPECT_TRUE(source.isPlaying());
  Step(0.1);
  EXPECT_FALSE(source.isPlaying());

  source.SetLoop(true);
  source.Play();
  Step(60.0);
  EXPECT_TRUE(source.isPlaying()) << "a looping clip plays until stopped";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSilentTest, AnEmptyClipIsOverAtOnce) {
  const AudioClip empty("empty", 1, {});
  source.SetClip(&empty);
  source.SetLoop(true);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
