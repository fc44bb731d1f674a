// The synthesised clips: there, in range, clean at their loop points, the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Synth.h"

namespace engine {
namespace {

class SynthClipsTest : public ::testing::Test {
 protected:
  // Synthesis is the slow part of these tests; each clip is made once for the suite.
  static void SetUpTestSuite() {
    clips_ = new std::map<std::string, AudioClip, std::less<>>();
    for (std::string_view name : Synth::Names()) clips_->emplace(std::string(name), *Synth::Make(name));
  }
  static void TearDownTestSuite() {
    delete clips_;
    clips_ = nullptr;
  }
  static const AudioClip& Clip(std::string_view name) { return clips_->find(name)->second; }

  static int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : *clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }

  static std::map<std::string, AudioClip, std::less<>>* clips_;
};
std::map<std::string, AudioClip, std::less<>>* SynthClipsTest::clips_ = nullptr;

TEST_F(SynthClipsTest, EveryClipIsThereWithinItsLengthAndLevel) {
  ASSERT_EQ(Synth::Names().size(), 11u);
  int loudestMusic = 0, quietestEffect = 32767;
  for (std::string_view name : Synth::Names()) {
    SCOPED_TRACE(std::string(name));
    const AudioClip& clip = Clip(name);
    EXPECT_EQ(clip.name(), name);
    EXPECT_EQ(clip.sampleRate(), 44100);
    ASSERT_EQ(clip.samples()->size(), clip.frames() * static_cast<std::size_t>(clip.channels()));
    const int peak = Peak(clip);
    EXPECT_LT(peak, 32767) << "clips";
    if (Synth::IsMusic(name)) {
      EXPECT_EQ(clip.channels(), 2);
      EXPECT_NEAR(clip.length(), 16.0, 1.0);
      EXPECT_LE(peak, static_cast<int>(Synth::kMusicPeak * 32767) + 1);
      loudestMusic = std::max(loudestMusic, peak);
    } else {
      EXPECT_GT(clip.length(), 0.03);
      EXPECT_LE(clip.length(), name == "_winwithThreeStars" ? 3.0 : 1.5);
      quietestEffect = std::min(quietestEffect, peak);
    }
    // Not silence, and the level was actually set, not left at whatever the recipe summed to.
    EXPECT_GT(peak, 32767 / 4);
    // Starts and ends without a click: the first and last samples are near zero (music aside).
    if (!Synth::IsMusic(name)) {
      EXPECT_LT(std::abs(clip.samples()->front()), 200);
      EXPECT_LT(std::abs(clip.samples()->back()), 200);
    }
  }
  EXPECT_GT(quietestEffect, loudestMusic) << "effects must sit above the music";
  EXPECT_FALSE(Synth::Make("NoSuchClip"));
}

TEST_F(SynthClipsTest, MusicLoopsJoinWithoutAClick) {
  for (const char* name : {"MenuSound", "GamePlaySound"}) {
    const AudioClip::Samples& s = *Clip(name).samples();
    const std::size_t frames = Clip(name).frames();
    for (std::size_t channel = 0; channel < 2; ++channel) {
      SCOPED_TRACE(std::string(name) + (channel ? " right" : " left"));
      std::vector<int> steps;
      for (std::size_t i = 1; i < frames; ++i)
        steps.push_back(std::abs(s[2 * i + channel] - s[2 * (i - 1) + channel]));
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2),
                       steps.end());
      const int typicalStep = steps[steps.size() / 2];
      ASSERT_GT(typicalStep, 10) << "the loop is not silent";
      // Played round, the last sample runs into the first: that step must be no bigger than an
      // ordinary step inside the loop. A note cut off at the end would jump by its whole level.
      const int seam = std::abs(s[channel] - s[2 * (frames - 1) + channel]);
      EXPECT_LE(seam, 2 * typicalStep);
    }
  }
}

TEST_F(SynthClipsTest, BackgroundSynthesisMakesTheSameBytesAndHandsThemOver) {
  // Nothing at this path: every clip is synthesised.
  ClipLibrary library(::testing::TempDir() + "/no-assets-here");
  ASSERT_EQ(library.size(), 11u);
  // Lengths are known before any sample exists.
  for (std::string_view name : Synth::Names()) {
    ASSERT_NE(library.Find(name), nullptr) << name;
    EXPECT_EQ(library.Find(name)->frames(), Clip(name).frames()) << name;
    EXPECT_EQ(library.Find(name)->channels(), Clip(name).channels()) << name;
  }
  library.SynthesiseInBackground();
  // Asked for while the workers run: each read waits for its own clip, and the bytes are the
  // same as those made on this thread (deterministic, and no torn hand-off).
  for (auto it = Synth::Names().rbegin(); it != Synth::Names().rend(); ++it) {
    EXPECT_TRUE(*library.Find(*it)->samples() == *Clip(*it).samples()) << *it;
  }
}

}  // namespace
}  // namespace engine
