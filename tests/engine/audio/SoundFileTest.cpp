// Reading a sound file's length from its header, as the silent back end must.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundFile.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A WAV as other tools write them: `extra` chunks may sit before the data chunk.
Bytes Wav(int channels, int rate, std::size_t frames, const std::string& extraChunk = "") {
  Bytes wav =
      EncodeWav(std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), 7), channels, rate);
  if (!extraChunk.empty()) {
    // "LIST" of odd size, padded to even as RIFF requires, between "fmt " and "data".
    Bytes chunk = {'L', 'I', 'S', 'T', static_cast<std::uint8_t>(extraChunk.size()), 0, 0, 0};
    chunk.insert(chunk.end(), extraChunk.begin(), extraChunk.end());
    if (extraChunk.size() % 2) chunk.push_back(0);
    wav.insert(wav.begin() + 36, chunk.begin(), chunk.end());
  }
  return wav;
}

TEST(AudioSoundFileTest, ProbesLengthRateAndChannels) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool valid;
    int rate, channels;
    std::size_t frames;
  };
  Bytes truncated = Wav(2, 44100, 1000);
  truncated.erase(truncated.end() - 400, truncated.end());  // a download cut short: 100 frames missing
  Bytes noData = Wav(1, 44100, 10);
  noData[36] = 'x';  // the data chunk's tag
  const Case cases[] = {
      {"stereo", Wav(2, 44100, 44100), true, 44100, 2, 44100},
      {"mono, other rate", Wav(1, 22050, 11025), true, 22050, 1, 11025},
      {"odd-sized chunk first", Wav(1, 48000, 480, "odd"), true, 48000, 1, 480},
      {"truncated", truncated, true, 44100, 2, 900},
      {"no data chunk", noData, false, 0, 0, 0},
      {"not a sound file", Bytes{'h', 'e', 'l', 'l', 'o'}, false, 0, 0, 0},
      {"empty", Bytes{}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<SoundFileInfo> info = ProbeSoundFile(c.bytes);
    ASSERT_EQ(info.has_value(), c.valid);
    if (!info) continue;
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->frames, c.frames);
  }
}

TEST(AudioSoundFileTest, ProbesOggVorbisFromItsFirstAndLastPages) {
  // The identification header (first page) gives rate and channels; the last page's granule
  // position is the decoded length. Page bodies beyond that are not read.
  auto page = [](std::uint64_t granule, const Bytes& packet) {
    Bytes p = {'O', 'g', 'g', 'S', 0, 0};
    for (int i = 0; i < 8; ++i) p.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    p.resize(26, 0);
    p.push_back(1);  // one segment
    p.push_back(static_cast<std::uint8_t>(packet.size()));
    p.insert(p.end(), packet.begin(), packet.end());
    return p;
  };
  Bytes ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2, 0x44, 0xac, 0, 0};  // stereo, 44100
  ident.resize(30, 0);
  Bytes file = page(0, ident);
  const Bytes audio(40, 0x55);
  for (std::uint64_t g : {4096u, 65536u, 66150u}) {
    const Bytes next = page(g, audio);
    file.insert(file.end(), next.begin(), next.end());
  }
  const std::optional<SoundFileInfo> info = ProbeSoundFile(file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->frames, 66150u);
}

}  // namespace
}  // namespace engine
