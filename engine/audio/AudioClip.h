#pragma once
// A named, immutable sound: 16-bit signed PCM (mono or interleaved stereo) at 44100 Hz, or the bytes
// of a sound file that the mixer decodes itself. Clips are owned by whoever made them (usually the
// ClipLibrary) and must outlive any source playing them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a back end loads from a clip once (the mixer's chunk) and keeps with it. Opaque to the clip.
class PackedPcm;

class ClipHandle {
 public:
  virtual ~ClipHandle() = default;
};

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  using Samples = std::vector<std::int16_t>;
  using Bytes = std::vector<std::uint8_t>;

  // PCM at 44100 Hz; `samples` is interleaved when `channels` is 2.
  AudioClip(std::string name, int channels, Samples samples);
  // PCM made by `make` the first time samples() is called, from whichever thread calls first;
  // the others wait for it. `make` must return `frames` frames. A `packed` clip keeps them as
  // PackedPcm, for a back end to unpack as it plays; samples() then unpacks a whole copy.
  AudioClip(std::string name, int channels, std::size_t frames, std::function<Samples()> make,
            bool packed = false);
  // A packed clip whose PackedPcm `make` builds itself (a block at a time, never whole), the
  // first time it is asked for. It must hold `frames` frames.
  AudioClip(std::string name, int channels, std::size_t frames,
            std::function<std::unique_ptr<const PackedPcm>()> make);
  // A WAV or OGG file read into memory; nullopt (and one error line) when it cannot be read or its
  // header makes no sense. Its length is the file's decoded duration.
  static std::optional<AudioClip> FromFile(std::string name, const std::filesystem::path& file);

  AudioClip(AudioClip&&) noexcept;
  AudioClip& operator=(AudioClip&&) noexcept;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Shared so a back end can keep the samples alive while it plays them. Empty for file clips.
  // Thread-safe; may run the clip's synthesis now (see the lazy constructor).
  const std::shared_ptr<const Samples>& samples() const;
  // The packed samples of a packed clip, made now if need be; null for any other clip.
  const PackedPcm* packed() const;
  // Makes the samples now if they are not made yet, as a back end holds them: a packed clip only
  // packed, with no whole copy. Thread-safe.
  void MakeNow() const;
  bool packs() const { return packs_; }
  // True once samples() returns at once: a file clip, or PCM already made. Thread-safe.
  bool ready() const { return fromFile() || pcm_->ready.load(std::memory_order_acquire); }
  // The file's bytes for file clips; null for PCM clips.
  const std::shared_ptr<const Bytes>& encoded() const { return encoded_; }
  bool fromFile() const { return encoded_ != nullptr; }
  std::size_t frames() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / sampleRate_; }

  // Back-end use: the handle loaded for back-end session `session`, or null if there is none yet
  // (or it belongs to an earlier session). The clip stays immutable in what it sounds like; the
  // handle is a cache, made once per session and freed with the clip.
  ClipHandle* handle(std::uint64_t session) const {
    return handleSession_ == session ? handle_.get() : nullptr;
  }
  void SetHandle(std::uint64_t session, std::unique_ptr<ClipHandle> handle) const;

 private:
  AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
            std::shared_ptr<const Bytes> encoded);

  std::string name_;
  int sampleRate_ = kSampleRate;
  int channels_ = 1;
  std::size_t frames_ = 0;
  bool packs_ = false;
  struct Pcm {
    std::once_flag made;
    std::function<Samples()> make;
    std::function<std::unique_ptr<const PackedPcm>()> makePacked;
    std::unique_ptr<const PackedPcm> packed;
    std::once_flag unpacked;
    std::shared_ptr<const Samples> samples;
    std::atomic<bool> ready{false};
  };
  std::unique_ptr<Pcm> pcm_;
  std::shared_ptr<const Bytes> encoded_;
  mutable std::unique_ptr<ClipHandle> handle_;
  mutable std::uint64_t handleSession_ = 0;
};

}  // namespace engine
