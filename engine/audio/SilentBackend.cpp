/*
 * Keeps the state of voices by the clock alone: Play stores the clip and its length, and Update
 * counts that down and clears the clip at the end. A null clip is the one mark of silence, and the
 * playing queries all go by it. Reserve has to come first, because calls for a voice it has not
 * made are ignored.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void SilentBackend::Reserve(int voices) {
  // Only ever grows, so a smaller request leaves the existing voices as they are.
  if (voices > static_cast<int>(voices_.size())) voices_.resize(static_cast<std::size_t>(voices));
}

const SilentBackend::Voice* SilentBackend::Find(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
  return &voices_[static_cast<std::size_t>(voice)];
}

void SilentBackend::Play(int voice, const AudioClip& clip, float volume, bool loop) {
  if (!Find(voice)) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  // An empty clip is over as soon as it starts, looping or not.
  v.clip = clip.frames() > 0 ? &clip : nullptr;
  v.volume = volume;
  v.loop = loop;
  v.remaining = clip.length();
}

void SilentBackend::Stop(int voice) {
  // The volume stays behind, so Volume still reports it after a stop.
  if (Find(voice)) voices_[static_cast<std::size_t>(voice)].clip = nullptr;
}

void SilentBackend::SetVolume(int voice, float volume) {
  if (Find(voice)) voices_[static_cast<std::size_t>(voice)].volume = volume;
}

bool SilentBackend::IsPlaying(int voice) const {
  return PlayingClip(voice) != nullptr;
}

const AudioClip* SilentBackend::PlayingClip(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->clip : nullptr;
}

float SilentBackend::Volume(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.0f;
}

int SilentBackend::ActiveVoices() const {
  int active = 0;
  for (const Voice& v : voices_) active += v.clip != nullptr;
  return active;
}

void SilentBackend::Update(double realSeconds) {
  if (paused_) return;
  for (Voice& v : voices_) {
    // Loops never run down; only Stop or another Play ends them.
    if (!v.clip || v.loop) continue;
    v.remaining -= realSeconds;
    // Frame times add up with rounding error; a clip that is over by a nanosecond is over.
    if (v.remaining <= 1e-9) v.clip = nullptr;
  }
}

}  // namespace engine
