// Sound files in the asset folder replace synthesised clips of the same name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AudioClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: the tests of this suite run as parallel processes.
    std::string pattern = (fs::temp_directory_path() / "splitshot-clip-library-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::create_directories(dir / "sounds");
    // Half a second of mono at 22050 Hz: neither the game's rate nor its channel count.
    const AudioClip::Samples samples(11025, 1000);
    Write("Pop.wav", EncodeWav(samples, 1, 22050));
    Write("Attack.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
  }
  void TearDown() override {
    Audio::Shutdown();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir / "sounds" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir;
};

TEST_F(AudioClipLibraryTest, AFileReplacesTheSynthesisedClipAndABadOneDoesNot) {
  Audio::Init(true);
  Log::Capture log;
  ClipLibrary library(dir);
  ASSERT_EQ(library.size(), 11u);
  EXPECT_EQ(library.Find("NoSuchClip"), nullptr);

  const AudioClip* pop = library.Find("Pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->fromFile());
  EXPECT_DOUBLE_EQ(pop->length(), 0.5);

  const AudioClip* attack = library.Find("Attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_FALSE(attack->fromFile()) << "an unreadable file leaves the synthesised clip";
  EXPECT_EQ(log.Lines().size(), 2u) << "one line for the file taken, one error for the file refused";
  bool refused = false;
  for (const LogLine& line : log.Lines())
    refused |= line.level == LogLevel::Error && line.text.find("Attack") != std::string::npos;
  EXPECT_TRUE(refused);

  // The silent back end plays it for the file's own length.
  AudioSource source;
  source.SetClip(pop);
  source.Play();
  for (int i = 0; i < 29; ++i) Audio::Update(1.0 / 60.0);
  EXPECT_TRUE(source.isPlaying());
  Audio::Update(1.0 / 60.0);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioClipLibraryTest, TheMixerDecodesTheFile) {
  // Built headless so nothing is synthesised; the device opens afterwards.
  Audio::Init(true);
  ClipLibrary library(dir);
  testing::StartAudio(testing::Device::Mixer);
  ASSERT_STREQ(Audio::backend().name(), "SDL_mixer");
  Log::Capture log;
  AudioSource source;
  source.SetLoop(true);
  source.SetClip(library.Find("Pop"));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace engine
