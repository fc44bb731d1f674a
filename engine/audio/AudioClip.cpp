/*
 * Builds clips from samples in hand, from a function run on demand, or from a sound file's bytes.
 * The constructors only store a function in the Pcm block; MakeNow runs it once, whichever thread
 * comes first, and samples() and packed() both go through MakeNow. Pcm sits behind a pointer
 * because its once flags and atomic cannot move, while a clip can.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/PackedPcm.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

namespace engine {

// Five samples given as stereo make 2 frames, so MakeNow keeps 4 samples and drops the odd one.
AudioClip::AudioClip(std::string name, int channels, Samples samples)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      frames_(samples.size() / static_cast<std::size_t>(channels_)),
      pcm_(std::make_unique<Pcm>()) {
  // Captures the parameter by reference, so it must run before the constructor returns; the
  // samples() call below sees to that.
  pcm_->make = [&samples] { return std::move(samples); };
  (void)this->samples();
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, std::function<Samples()> make,
                     bool packed)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      frames_(frames),
      packs_(packed),
      pcm_(std::make_unique<Pcm>()) {
  if (!packed) {
    pcm_->make = std::move(make);
    return;
  }
  // Captures copies of the length and channel count, not `this`, because the clip may be moved
  // before the samples are made.
  pcm_->makePacked = [make = std::move(make), length = frames_ * static_cast<std::size_t>(channels_),
                      channels = channels_] {
    Samples made = make();
    made.resize(length);  // the length was promised before the samples existed; hold to it
    return std::make_unique<const PackedPcm>(made, channels);
  };
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames,
                     std::function<std::unique_ptr<const PackedPcm>()> make)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      frames_(frames),
      packs_(true),
      pcm_(std::make_unique<Pcm>()) {
  pcm_->makePacked = std::move(make);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
                     std::shared_ptr<const Bytes> encoded)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      pcm_(std::make_unique<Pcm>()),
      encoded_(std::move(encoded)) {
  pcm_->make = [] { return Samples(); };
  (void)samples();
}

// If the stored function throws, the once flag stays unset and the next call tries again.
void AudioClip::MakeNow() const {
  Pcm& pcm = *pcm_;
  std::call_once(pcm.made, [&] {
    if (pcm.makePacked) {
      pcm.packed = pcm.makePacked();
      // Dropping the function frees whatever it captured.
      pcm.makePacked = nullptr;
      // Pairs with the acquire load in ready(): a thread that sees true also sees the finished
      // samples.
      pcm.ready.store(true, std::memory_order_release);
      return;
    }
    Samples made = pcm.make();
    // The length was promised before the samples existed; hold to it.
    made.resize(frames_ * static_cast<std::size_t>(channels_));
    pcm.samples = std::make_shared<const Samples>(std::move(made));
    pcm.make = nullptr;
    pcm.ready.store(true, std::memory_order_release);
  });
}

const std::shared_ptr<const AudioClip::Samples>& AudioClip::samples() const {
  MakeNow();
  Pcm& pcm = *pcm_;
  // A second once flag, so the whole copy is made only if somebody asks for it; MakeNow has
  // already filled `packed`.
  if (packs_)
    std::call_once(pcm.unpacked,
                   [&] { pcm.samples = std::make_shared<const Samples>(pcm.packed->Unpack()); });
  return pcm.samples;
}

const PackedPcm* AudioClip::packed() const {
  // Returns before MakeNow, so asking an unpacked clip does not start its synthesis.
  if (!packs_) return nullptr;
  MakeNow();
  return pcm_->packed.get();
}

std::optional<AudioClip> AudioClip::FromFile(std::string name, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("audio: cannot read " + file.string());
    return std::nullopt;
  }
  auto bytes = std::make_shared<Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::optional<SoundFileInfo> info = ProbeSoundFile(*bytes);
  if (!info) {
    Log::Error("audio: " + file.string() + " is not a WAV or Ogg Vorbis file");
    return std::nullopt;
  }
  return AudioClip(std::move(name), info->sampleRate, info->channels, info->frames, std::move(bytes));
}

// Defaulted here, where PackedPcm is a complete type, as deleting it requires. A moved-from clip
// has no Pcm block, so its samples must not be asked for.
AudioClip::AudioClip(AudioClip&&) noexcept = default;
AudioClip& AudioClip::operator=(AudioClip&&) noexcept = default;
AudioClip::~AudioClip() = default;

// Frees the handle of an earlier session. Unlike sample making, this takes no lock.
void AudioClip::SetHandle(std::uint64_t session, std::unique_ptr<ClipHandle> handle) const {
  handle_ = std::move(handle);
  handleSession_ = session;
}

}  // namespace engine
