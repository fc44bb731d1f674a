/*
 * Loads and saves the volume settings and turns them into playback gains. CurrentAudioSettings
 * keeps one shared copy, loaded on first use; edits to it stay in memory until Save, and
 * ReloadAudioSettings drops them.
 */
#include "Controls/AudioSettings.h"

#include <algorithm>
#include <optional>

#include "engine/platform/PlayerPrefs.h"

namespace {

constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kMuteInBackground = "MuteInBackground";

int Clamped(int volume) {
  return std::clamp(volume, 0, AudioSettings::kMaxVolume);
}

float Gain(bool on, int volume, bool silenced) {
  // The cast makes this a float division, so half volume gives 0.5 and not 0.
  return on && !silenced ? static_cast<float>(Clamped(volume)) / AudioSettings::kMaxVolume : 0.0f;
}

std::optional<AudioSettings>& Cached() {
  static std::optional<AudioSettings> settings;
  return settings;
}

}  // namespace

AudioSettings AudioSettings::Load() {
  using engine::PlayerPrefs;
  AudioSettings s;
  // Clamped on reading too, since a stored number may be out of range; a missing key means full
  // volume.
  s.musicVolume = Clamped(PlayerPrefs::GetInt(kMusicVolume, kMaxVolume));
  s.soundVolume = Clamped(PlayerPrefs::GetInt(kSoundVolume, kMaxVolume));
  s.muteInBackground = PlayerPrefs::GetInt(kMuteInBackground, 1) != 0;
  return s;
}

void AudioSettings::Save() const {
  using engine::PlayerPrefs;
  PlayerPrefs::SetInt(kMusicVolume, Clamped(musicVolume));
  PlayerPrefs::SetInt(kSoundVolume, Clamped(soundVolume));
  PlayerPrefs::SetInt(kMuteInBackground, muteInBackground ? 1 : 0);
  PlayerPrefs::Save();
}

float AudioSettings::MusicGain(bool musicOn, bool inBackground) const {
  // Silenced when both hold: in the foreground the mute setting has no effect.
  return Gain(musicOn, musicVolume, inBackground && muteInBackground);
}

float AudioSettings::EffectsGain(bool soundOn, bool inBackground) const {
  return Gain(soundOn, soundVolume, inBackground && muteInBackground);
}

AudioSettings& CurrentAudioSettings() {
  if (!Cached()) Cached() = AudioSettings::Load();
  return *Cached();
}

void ReloadAudioSettings() {
  // Destroys the cached object, so references from CurrentAudioSettings must not be kept across
  // this call.
  Cached().reset();
}
