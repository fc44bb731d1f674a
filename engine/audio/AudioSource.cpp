/*
 * Keeps the settings of one voice and forwards to whichever back end Audio holds at the time of
 * the call. The voice is taken at construction and released at destruction; assignment keeps the
 * target's own.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

AudioSource::AudioSource() : voice_(Audio::AcquireVoice()) {}

AudioSource::AudioSource(const AudioSource& other)
    : clip_(other.clip_), volume_(other.volume_), loop_(other.loop_), voice_(Audio::AcquireVoice()) {}

AudioSource& AudioSource::operator=(const AudioSource& other) {
  if (this == &other) return *this;
  Stop();
  clip_ = other.clip_;
  volume_ = other.volume_;
  loop_ = other.loop_;
  return *this;
}

AudioSource::~AudioSource() {
  Audio::ReleaseVoice(voice_);
}

void AudioSource::SetClip(const AudioClip* clip) {
  // Setting the same clip again lets it play on.
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  if (!clip_) {
    // Cuts off a sound still held by the voice, even with no clip to start.
    Stop();
    return;
  }
  Audio::backend().Play(voice_, *clip_, volume_, loop_);
}

void AudioSource::Stop() {
  Audio::backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
  return Audio::backend().IsPlaying(voice_);
}

void AudioSource::SetVolume(float volume) {
  // NaN fails both comparisons and ends up silent rather than poisoning the mixer.
  volume_ = volume >= 0.0f ? (volume <= 1.0f ? volume : 1.0f) : 0.0f;
  Audio::backend().SetVolume(voice_, volume_);
}

}  // namespace engine
