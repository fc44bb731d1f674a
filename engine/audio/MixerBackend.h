#pragma once
// The SDL_mixer back end: the default device at 44100 Hz stereo, one reserved mixer channel per
// voice. Music is a looping chunk on its source's channel (not Mix_Music), so synthesised loops and
// effects go the same way. Each clip is loaded into a chunk once, on first play or Prepare; a packed
// clip (music) that loops is unpacked as it plays instead.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PackedPcm.h"

struct Mix_Chunk;

namespace engine {

class MixerBackend final : public AudioBackend {
 public:
  // Opens the audio subsystem and the device; null with the reason in `error` when there is none.
  static std::unique_ptr<MixerBackend> Open(std::string& error);
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  const char* name() const override { return "SDL_mixer"; }
  void Reserve(int voices) override;
  void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  const AudioClip* PlayingClip(int voice) const override;
  float Volume(int voice) const override;
  int ActiveVoices() const override;
  void Prepare(const AudioClip& clip) override;
  void SetPaused(bool paused) override;
  // Starts the music loops that were waiting for their synthesis.
  void Update(double realSeconds) override;

 private:
  MixerBackend();
  bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(clips_.size()); }
  void Start(int voice, const AudioClip& clip, float volume, bool loop);
  bool Streams(const AudioClip& clip, bool loop) const;
  void Load(const AudioClip& clip);  // into a chunk, once a session

  // A loop asked to play while its samples are still being made: it starts once they are, and the
  // frame that asked does not wait for them. Effects are short and made first; they never wait here.
  struct Waiting {
    const AudioClip* clip = nullptr;
    float volume = 1;
  };

  std::uint64_t session_;
  std::vector<const AudioClip*> clips_;                      // per voice: the clip last started there
  std::vector<Waiting> waiting_;                             // per voice
  std::vector<std::unique_ptr<PackedPcm::Reader>> streams_;  // per voice: what its effect reads
  std::vector<std::int16_t> silence_;
  Mix_Chunk* silenceChunk_ = nullptr;
  bool oggReady_ = false;
  bool paused_ = false;
};

}  // namespace engine
