#pragma once
// Where sources' sounds go: the SDL_mixer device or nowhere (headless). Each source owns one voice,
// a number the Audio facade hands out; a voice plays one clip at a time. Main thread only.
#include <cstdint>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;
  // Makes voices [0, count) usable. Counts only grow.
  virtual void Reserve(int voices) = 0;
  // Starts `clip` from its beginning on `voice`, cutting off whatever that voice was playing.
  // `clip` must outlive its playback.
  virtual void Play(int voice, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  // Takes effect at once, also on a sound that is playing.
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // The clip `voice` is playing; null when it is silent.
  virtual const AudioClip* PlayingClip(int voice) const = 0;
  // The volume in effect on `voice`, as the device applies it.
  virtual float Volume(int voice) const = 0;
  // Voices sounding right now.
  virtual int ActiveVoices() const = 0;
  // Loads what Play would load on the first play of `clip`, so the first play costs nothing extra.
  virtual void Prepare(const AudioClip& clip) { (void)clip; }
  // Once per frame, with the real (unscaled) frame time.
  virtual void Update(double realSeconds) { (void)realSeconds; }
  // Holds every voice where it is (paused voices still count as playing), and any sound started
  // meanwhile, until resumed.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
