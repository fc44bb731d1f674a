#pragma once
// Plays one clip at a time with a volume and a loop flag (the game has one for music, one for
// effects). Plain object: create as many as needed. A copy has the same settings and a voice of its
// own, and is not playing.
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource {
 public:
  AudioSource();
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource& other);
  ~AudioSource();

  // Not owned; must outlive this source's playing of it. Changing the clip stops the old one.
  const AudioClip* clip() const { return clip_; }
  void SetClip(const AudioClip* clip);

  // From the start of the clip, cutting off what this source was playing. Nothing without a clip.
  void Play();
  void Stop();
  bool isPlaying() const;

  float volume() const { return volume_; }
  // Clamped to [0, 1]; applies at once to a sound that is playing.
  void SetVolume(float volume);

  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }

  int voice() const { return voice_; }

 private:
  const AudioClip* clip_ = nullptr;
  float volume_ = 1.0f;
  bool loop_ = false;
  int voice_;
};

}  // namespace engine
