// Pausing all sound while something outside the game holds the screen, on both back ends.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Turns seconds into whole frames. Adding 0.5 before the cast rounds to the nearest, so a quotient
// a hair under 18 still gives 18 frames for 0.3 s.
void Step(double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) Audio::Update(kFrame);
}

TEST(AudioPauseTest, TheSilentBackEndKeepsAPausedClipWhereItWas) {
  Audio::Init(true);
  const AudioClip half = testing::ToneClip("half", 0.5);
  AudioSource source;
  source.SetClip(&half);
  source.Play();
  Step(0.3);
  Audio::SetPaused(true);
  // Ten times the clip's length: if paused time counted, the clip would be over by now.
  Step(5.0);
  EXPECT_TRUE(source.isPlaying()) << "a paused clip keeps its place";
  EXPECT_EQ(Audio::backend().PlayingClip(source.voice()), &half);
  Audio::SetPaused(false);
  Step(0.1);
  EXPECT_TRUE(source.isPlaying());
  // Only unpaused frames count: 18 before the pause and 6 after it leave the clip playing, and
  // these 9 make 33, past the 30 frames that 0.5 s lasts.
  Step(0.15);
  EXPECT_FALSE(source.isPlaying()) << "it ends after the rest of its length";
  Audio::Shutdown();
}

TEST(AudioPauseTest, TheMixerPausesEveryChannelAndWhatStartsMeanwhile) {
  testing::StartAudio(testing::Device::Mixer);
  ASSERT_STREQ(Audio::backend().name(), "SDL_mixer");
  const AudioClip a = testing::ToneClip("a", 30.0), b = testing::ToneClip("b", 30.0, 66);
  AudioSource music, effects;
  music.SetLoop(true);
  music.SetClip(&a);
  music.Play();
  Audio::SetPaused(true);
  // The source's voice serves as the SDL_mixer channel number here, so the channel itself can be
  // asked.
  EXPECT_EQ(Mix_Paused(music.voice()), 1);
  EXPECT_TRUE(music.isPlaying()) << "paused is not stopped";
  effects.SetClip(&b);
  effects.Play();
  EXPECT_EQ(Mix_Paused(effects.voice()), 1) << "a sound started while paused waits too";

  Audio::SetPaused(false);
  EXPECT_EQ(Mix_Paused(music.voice()), 0);
  EXPECT_EQ(Mix_Paused(effects.voice()), 0);
  EXPECT_TRUE(music.isPlaying());
  Audio::Shutdown();
}

TEST(AudioPauseTest, ThePauseOutlivesAChangeOfBackEnd) {
  Audio::Init(true);
  Audio::SetPaused(true);
  // Starts the mixer with no Shutdown in between, so the pause set under the silent back end has
  // to carry over.
  testing::StartAudio(testing::Device::Mixer);
  EXPECT_TRUE(Audio::paused());
  const AudioClip a = testing::ToneClip("a", 30.0);
  AudioSource music;
  music.SetClip(&a);
  music.Play();
  EXPECT_EQ(Mix_Paused(music.voice()), 1);
  // Lifted before the end, since a pause that outlives Init could reach a later test in the same
  // process.
  Audio::SetPaused(false);
  EXPECT_FALSE(Audio::paused());
  Audio::Shutdown();
}

}  // namespace
}  // namespace engine
