#pragma once
// The headless back end: plays nothing, but keeps clip, playing and volume per voice as a device
// would, so the game behaves the same without sound. A non-looping clip stops once Update has
// advanced its length; while paused, Update advances nothing.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  void Reserve(int voices) override;
  void Play(int voice, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  const AudioClip* PlayingClip(int voice) const override;
  float Volume(int voice) const override;
  int ActiveVoices() const override;
  void Update(double realSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;  // null when silent
    float volume = 1.0f;
    bool loop = false;
    double remaining = 0.0;
  };
  const Voice* Find(int voice) const;

  std::vector<Voice> voices_;
  bool paused_ = false;
};

}  // namespace engine
