#pragma once
// 16-bit PCM held losslessly in about half its size: per block, left and right or their mean and
// difference, each through the best of four fixed predictors, with Rice-coded residuals. Read back in order
// and round the loop, so a music loop can be unpacked as it plays instead of being held whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class PackedPcm {
 public:
  static constexpr std::size_t kBlockFrames = 4096;
  using Samples = std::vector<std::int16_t>;

  // Gives the next `frames` frames, interleaved when there are two channels.
  using Source = std::function<void(std::int16_t* out, std::size_t frames)>;

  // `samples` interleaved when `channels` is 2.
  PackedPcm(const Samples& samples, int channels);
  // `frames` frames from `next`, asked for a block at a time in order: the clip is never held
  // whole unpacked, and each block's bytes are held at their own size.
  PackedPcm(int channels, std::size_t frames, const Source& next);

  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  std::size_t bytes() const { return bytes_; }
  Samples Unpack() const;

  // Plays the samples in order from the first; after the last frame comes the first again.
  class Reader {
   public:
    explicit Reader(const PackedPcm& pcm) : pcm_(&pcm) {}
    void Read(std::int16_t* out, std::size_t frames);

   private:
    const PackedPcm* pcm_;
    std::size_t block_ = 0;  // the block in decoded_
    std::size_t at_ = 0;     // next frame of it
    std::size_t decodedFrames_ = 0;
    std::array<std::int16_t, 2 * kBlockFrames> decoded_{};
  };

 private:
  std::size_t BlockFrames(std::size_t block) const;
  void Decode(std::size_t block, std::int16_t* out) const;  // interleaved

  int channels_;
  std::size_t frames_;
  std::vector<std::vector<std::uint8_t>> blocks_;  // each block's channels, bit-packed
  std::size_t bytes_ = 0;
};

}  // namespace engine
