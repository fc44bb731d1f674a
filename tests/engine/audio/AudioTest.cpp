// Picking the back end at start-up, and falling back to silence when there is no device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

TEST(AudioInitTest, PicksTheBackEndAndSaysSoOnlyWhenThereIsNoDevice) {
  struct Case {
    bool headless;
    const char* driver;
    const char* backend;
    std::size_t logLines;
  };
  const Case cases[] = {
      {true, "dummy", "silent", 0},
      {false, "dummy", "SDL_mixer", 0},
      {false, "no-such-sound-driver", "silent", 1},  // what a machine without a sound card sees
      {true, "no-such-sound-driver", "silent", 0},   // headless never asks for a device
  };
  const AudioClip clip = testing::ToneClip("tone", 30.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + (c.headless ? " headless" : " windowed"));
    SDL_setenv("SDL_AUDIODRIVER", c.driver, 1);
    Log::Capture log;
    Audio::Init(c.headless);
    EXPECT_STREQ(Audio::backend().name(), c.backend);
    EXPECT_EQ(Audio::silent(), std::string(c.backend) == "silent");
    ASSERT_EQ(log.Lines().size(), c.logLines);
    if (c.logLines == 1) {
      EXPECT_NE(log.Lines()[0].text.find("no sound device"), std::string::npos) << log.Lines()[0].text;
    }

    // Whatever was picked, a source works.
    AudioSource source;
    source.SetClip(&clip);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Audio::Update(1.0 / 60.0);
    EXPECT_TRUE(source.isPlaying());
    Audio::Shutdown();
    EXPECT_FALSE(source.isPlaying());
  }
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace engine
