/*
 * Works out rate, channels and length from the headers of WAV and Ogg Vorbis bytes, and wraps PCM
 * samples in a WAV header. ProbeSoundFile picks the parser by the leading tags, and a missing or
 * zero field that a parser needs ends in nullopt. Numbers are read and written byte by byte, so
 * the result does not depend on the host's byte order.
 */
#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// Each byte is widened to unsigned before its shift, so a high top byte never lands in a signed
// int's sign bit.
std::uint32_t ReadLE32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadLE16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | p[1] << 8);
}
std::uint64_t ReadLE64(const std::uint8_t* p) {
  return std::uint64_t(ReadLE32(p)) | std::uint64_t(ReadLE32(p + 4)) << 32;
}

// Writes little-endian fields into a buffer sized up front.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void Tag(std::string_view tag) {
    for (char c : tag) out_[at_++] = static_cast<std::uint8_t>(c);
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void U16(std::uint16_t v) {
    out_[at_++] = static_cast<std::uint8_t>(v);
    out_[at_++] = static_cast<std::uint8_t>(v >> 8);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t at_ = 0;
};

// The length is tested first, so the comparison stays inside the buffer, and a tag that would run
// past the end simply does not match.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

std::optional<SoundFileInfo> ProbeWav(std::span<const std::uint8_t> bytes) {
  int channels = 0, rate = 0, blockAlign = 0;
  // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = ReadLE32(bytes.data() + at + 4);
    const std::size_t body = at + 8;
    if (HasTag(bytes, at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
      channels = ReadLE16(bytes.data() + body + 2);
      rate = static_cast<int>(ReadLE32(bytes.data() + body + 4));
      blockAlign = ReadLE16(bytes.data() + body + 12);
    } else if (HasTag(bytes, at, "data")) {
      // The format chunk has to come before the data, or there is no frame size to divide by.
      if (channels <= 0 || rate <= 0 || blockAlign <= 0) return std::nullopt;
      // A truncated file plays what it holds.
      const std::size_t held = std::min<std::size_t>(size, bytes.size() - body);
      // Block align is the bytes in one frame over all channels: 1000 bytes held at 4 per frame
      // are 250 frames.
      return SoundFileInfo{rate, channels, held / static_cast<std::size_t>(blockAlign)};
    }
    // A chunk of size 5 takes 8 + 5 + 1 bytes.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

// The first page carries the identification header; the last page's granule position is the
// total number of decoded frames.
std::optional<SoundFileInfo> ProbeOgg(std::span<const std::uint8_t> bytes) {
  // An Ogg page header has 27 fixed bytes, the last of them the number of entries in the segment
  // table that follows; the first packet starts after that table.
  if (bytes.size() < 27) return std::nullopt;
  const std::size_t segments = bytes[26];
  const std::size_t packet = 27 + segments;
  if (!HasTag(bytes, packet, "\x01vorbis") || packet + 16 > bytes.size()) return std::nullopt;
  const int channels = bytes[packet + 11];
  const int rate = static_cast<int>(ReadLE32(bytes.data() + packet + 12));
  if (channels <= 0 || rate <= 0) return std::nullopt;
  // Searches backwards for the last page. The first position tried is size - 27, where a whole
  // fixed header still fits, so the granule read stays in bounds.
  for (std::size_t at = bytes.size() - 27 + 1; at-- > 0;) {
    if (HasTag(bytes, at, "OggS")) {
      const std::uint64_t granule = ReadLE64(bytes.data() + at + 6);
      if (granule == ~std::uint64_t{0}) continue;  // page without a finished packet
      return SoundFileInfo{rate, channels, static_cast<std::size_t>(granule)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate) {
  constexpr std::size_t kHeader = 44;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
  std::vector<std::uint8_t> out(kHeader + dataBytes);
  Writer w(out);
  w.Tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
  w.U32(36 + dataBytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(static_cast<std::uint16_t>(channels));
  w.U32(static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  w.U32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  w.U16(static_cast<std::uint16_t>(channels * 2));
  w.U16(16);
  w.Tag("data");
  w.U32(dataBytes);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // As unsigned, a negative sample splits cleanly into bytes: -2 is stored as FE FF.
    const auto v = static_cast<std::uint16_t>(samples[i]);
    out[kHeader + 2 * i] = static_cast<std::uint8_t>(v);
    out[kHeader + 2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  return out;
}

std::optional<SoundFileInfo> ProbeSoundFile(std::span<const std::uint8_t> bytes) {
  if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) return ProbeWav(bytes);
  if (HasTag(bytes, 0, "OggS")) return ProbeOgg(bytes);
  return std::nullopt;
}

}  // namespace engine
