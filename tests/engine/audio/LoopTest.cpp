// A music loop rendered a block at a time must be, sample for sample, the loop summed whole:
// sounds that run round the end (even more than once), sounds across block edges, and an echo
// whose delay is longer than a block and reads across the loop point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "engine/audio/synth/Loop.h"

namespace engine::synth {
namespace {

using Samples = std::vector<std::int16_t>;

struct Placing {
  Loop::Bus bus;
  std::size_t start;
  std::size_t length;
  float gain, pan;
};

constexpr std::size_t kFrames = 9000;
constexpr std::size_t kDelay = 5000;
constexpr float kFeedback = 0.4f, kWet = 0.3f, kPeak = 0.5f;
const Placing kPlacings[] = {
    {Loop::Bus::Dry, 7500, 3000, 0.5f, -0.3f},            // round the end
    {Loop::Bus::Echoed, 9000 + 4000, 20000, 0.2f, 0.6f},  // starts past the end, goes round twice
    {Loop::Bus::Dry, Loop::kBlock - 6, 100, 1.0f, 0.0f},  // across a block edge
    {Loop::Bus::Echoed, Loop::kBlock - 6, 100, 0.7f, -1.0f},
    {Loop::Bus::Dry, 8990, 50, 0.9f, 1.0f},
};

Mono Sound(std::size_t length, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  Mono s(length);
  for (float& v : s) v = d(rng);
  return s;
}

// The loop summed into whole buffers, the echo run round it twice: what a block at a time must give.
Samples WholeLoop(const std::vector<Mono>& sounds) {
  std::vector<float> dryL(kFrames), dryR(kFrames), busL(kFrames), busR(kFrames);
  for (std::size_t p = 0; p < std::size(kPlacings); ++p) {
    const Placing& at = kPlacings[p];
    const float angle = (at.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const float gl = at.gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
    const float gr = at.gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
    auto& l = at.bus == Loop::Bus::Dry ? dryL : busL;
    auto& r = at.bus == Loop::Bus::Dry ? dryR : busR;
    for (std::size_t k = 0; k < at.length; ++k) {
      l[(at.start + k) % kFrames] += gl * sounds[p][k];
      r[(at.start + k) % kFrames] += gr * sounds[p][k];
    }
  }
  for (std::size_t i = 0; i < kFrames; ++i) {
    dryL[i] += busL[i];
    dryR[i] += busR[i];
  }
  std::vector<float> ringL(kDelay), ringR(kDelay);
  OnePoleLowpass tone(3500.0f);
  std::size_t ring = 0;
  for (int lap = 0; lap < 2; ++lap) {
    for (std::size_t i = 0; i < kFrames; ++i) {
      const std::size_t from = (i + kFrames - kDelay) % kFrames;
      const float l = tone.Process(0.5f * (busL[from] + busR[from]) + kFeedback * ringR[ring]);
      const float r = kFeedback * ringL[ring];
      ringL[ring] = l;
      ringR[ring] = r;
      if (lap == 1) {
        dryL[i] += kWet * l;
        dryR[i] += kWet * r;
      }
      ring = (ring + 1) % kDelay;
    }
  }
  float loudest = 0.0f;
  for (std::size_t i = 0; i < kFrames; ++i)
    loudest = std::max({loudest, std::fabs(dryL[i]), std::fabs(dryR[i])});
  const float scale = PcmScale(loudest, kPeak);
  Samples out(2 * kFrames);
  for (std::size_t i = 0; i < kFrames; ++i) {
    out[2 * i] = ToSample(dryL[i], scale);
    out[2 * i + 1] = ToSample(dryR[i], scale);
  }
  return out;
}

TEST(LoopTest, BlockByBlockIsTheWholeLoopSampleForSample) {
  std::vector<Mono> sounds;
  Loop loop(kFrames);
  for (std::size_t p = 0; p < std::size(kPlacings); ++p) {
    sounds.push_back(Sound(kPlacings[p].length, static_cast<unsigned>(p + 1)));
    const Placing& at = kPlacings[p];
    loop.Place(at.bus, at.start, loop.Keep(sounds.back()), at.gain, at.pan);
  }
  loop.SetEcho(kDelay, kFeedback, kWet);
  const Samples whole = WholeLoop(sounds);

  // Read in uneven pieces for two and a half laps: the loop again from its start after its end.
  LoopPcm pcm(loop, kPeak);
  const std::size_t frames = kFrames * 5 / 2;
  Samples read(2 * frames);
  const std::size_t pieces[] = {1, 4095, 4097, 333, 9000};
  for (std::size_t done = 0, i = 0; done < frames; ++i) {
    const std::size_t n = std::min(pieces[i % std::size(pieces)], frames - done);
    pcm.Read(read.data() + 2 * done, n);
    done += n;
  }
  std::size_t differing = 0;
  for (std::size_t i = 0; i < read.size(); ++i) differing += read[i] != whole[i % whole.size()];
  EXPECT_EQ(differing, 0u);
}

TEST(LoopTest, AnEmptyLoopIsSilence) {
  Loop loop(0);
  const Mono sound(10, 1.0f);
  loop.Place(Loop::Bus::Dry, 0, sound, 1.0f, 0.0f);
  loop.SetEcho(5, 0.5f, 0.5f);
  LoopPcm pcm(loop, kPeak);
  Samples out(20, 7);
  pcm.Read(out.data(), 10);
  EXPECT_EQ(out, Samples(20, 0));
}

}  // namespace
}  // namespace engine::synth
