#pragma once
// Reading and writing the few sound-file headers the game needs without decoding anything:
// synthesised PCM is handed to the mixer as an in-memory WAV, and a replacement file's length is
// known even when no mixer is there to decode it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct SoundFileInfo {
  int sampleRate = 0;
  int channels = 0;
  std::size_t frames = 0;  // decoded length in sample frames
};

// A complete 16-bit PCM WAV file (44-byte header, then `samples` as they are).
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate);

// Sample rate, channels and decoded length of a RIFF/WAVE (any PCM or float data chunk) or an
// Ogg Vorbis file; nullopt when the bytes are neither or the header is inconsistent.
std::optional<SoundFileInfo> ProbeSoundFile(std::span<const std::uint8_t> bytes);

}  // namespace engine
