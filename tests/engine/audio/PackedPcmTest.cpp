// Music held packed: unpacked whole or as it plays, it must be the very samples that were packed,
// round the loop point too, and on a real mixer channel.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/PackedPcm.h"
#include "engine/audio/Synth.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using Samples = PackedPcm::Samples;

// Reads `frames` frames in pieces of changing size, as device buffers would come.
Samples Stream(const PackedPcm& pcm, std::size_t frames) {
  PackedPcm::Reader reader(pcm);
  const auto stride = static_cast<std::size_t>(pcm.channels());
  Samples out(frames * stride);
  const std::size_t pieces[] = {1024, 1, 4095, 4096, 4097, 333};
  for (std::size_t done = 0, i = 0; done < frames; ++i) {
    const std::size_t n = std::min(pieces[i % std::size(pieces)], frames - done);
    reader.Read(out.data() + done * stride, n);
    done += n;
  }
  return out;
}

// What a looping chunk of `whole` plays: it, again and again.
Samples Looped(const Samples& whole, std::size_t samples) {
  Samples out(samples);
  for (std::size_t i = 0; i < samples; ++i) out[i] = whole[i % whole.size()];
  return out;
}

struct Case {
  const char* name;
  int channels;
  std::size_t frames;
  Samples (*make)(std::size_t);
};

Samples Noise(std::size_t n) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> d(-32768, 32767);
  Samples s(n);
  for (auto& v : s) v = static_cast<std::int16_t>(d(rng));
  return s;
}
// Full-scale swings between neighbours: the largest residuals the predictor can meet.
Samples Extremes(std::size_t n) {
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = (i / 2) % 2 ? std::int16_t{32767} : std::int16_t{-32768};
  return s;
}
Samples Sine(std::size_t n) {
  Samples s(n);
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<std::int16_t>(12000.0 * std::sin(static_cast<double>(i) * 0.031));
  return s;
}
Samples Silence(std::size_t n) {
  return Samples(n, 0);
}

TEST(PackedPcmTest, UnpacksToTheSamplesPackedWholeAndRoundTheLoop) {
  const Case cases[] = {
      {"stereo noise, a partial last block", 2, 3 * PackedPcm::kBlockFrames + 17, Noise},
      {"stereo extremes", 2, 2 * PackedPcm::kBlockFrames, Extremes},
      {"mono sine", 1, 10000, Sine},
      {"mono extremes", 1, 5000, Extremes},
      {"silence", 2, 9000, Silence},
      {"one frame", 2, 1, Noise},
      {"shorter than a block", 1, 100, Noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Samples samples = c.make(c.frames * static_cast<std::size_t>(c.channels));
    const PackedPcm pcm(samples, c.channels);
    EXPECT_EQ(pcm.frames(), c.frames);
    EXPECT_EQ(pcm.channels(), c.channels);
    EXPECT_EQ(pcm.Unpack(), samples);
    // Two and a half laps: every seam between the last frame and the first is exact.
    const std::size_t frames = c.frames * 5 / 2 + 3;
    EXPECT_EQ(Stream(pcm, frames), Looped(samples, frames * static_cast<std::size_t>(c.channels)));
  }
}

TEST(PackedPcmTest, NothingPackedPlaysSilence) {
  const PackedPcm pcm(Samples{}, 2);
  EXPECT_EQ(pcm.frames(), 0u);
  EXPECT_EQ(Stream(pcm, 100), Samples(200, 0));
}

TEST(PackedPcmTest, StreamedMusicIsTheWholeBufferSynthesisSampleForSample) {
  for (const char* name : {"MenuSound", "GamePlaySound"}) {
    SCOPED_TRACE(name);
    const AudioClip whole = *Synth::Make(name);
    const AudioClip lazy = *Synth::MakeLazy(name);
    ASSERT_TRUE(lazy.packs());
    const PackedPcm* pcm = lazy.packed();
    ASSERT_NE(pcm, nullptr);
    ASSERT_EQ(pcm->frames(), whole.frames());
    // Past the loop point and on into the second lap.
    const std::size_t frames = whole.frames() + PackedPcm::kBlockFrames * 3 + 5;
    EXPECT_TRUE(Stream(*pcm, frames) == Looped(*whole.samples(), 2 * frames));
    // Worth holding this way: well under the whole buffer.
    EXPECT_LT(pcm->bytes(), whole.samples()->size() * sizeof(std::int16_t) * 7 / 10);
    // Asked for whole, a packed clip still gives the same samples.
    EXPECT_TRUE(*lazy.samples() == *whole.samples());
  }
}

TEST(PackedPcmTest, TheMixerPlaysAPackedLoopAndLetsItGo) {
  testing::StartAudio(testing::Device::Mixer);
  ASSERT_STREQ(Audio::backend().name(), "SDL_mixer");
  const Samples tone = Sine(2 * 20000);
  const AudioClip packed(
      "packed", 2, 20000, [&tone] { return tone; }, true);
  ASSERT_NE(packed.packed(), nullptr);  // made, as the library's worker would
  AudioSource music;
  music.SetLoop(true);
  music.SetClip(&packed);
  music.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(Audio::backend().PlayingClip(music.voice()), &packed);
  EXPECT_EQ(Mix_Playing(music.voice()), 1) << "it sounds on its own channel";
  // Restarted, stopped and started again: each start reads a stream of its own.
  music.Play();
  EXPECT_EQ(Mix_Playing(music.voice()), 1);
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(Mix_Playing(music.voice()), 0);
  // Played once, not looped, it is loaded whole and ends by itself like any clip.
  music.SetLoop(false);
  music.Play();
  EXPECT_EQ(Audio::backend().PlayingClip(music.voice()), &packed);
  music.SetLoop(true);
  music.Play();
  // Closed while the loop plays: the device stops reading before the stream goes.
  Audio::Shutdown();
}

}  // namespace
}  // namespace engine
