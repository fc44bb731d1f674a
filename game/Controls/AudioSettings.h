#pragma once
// The player's sound levels beside the menu's music and sound switches: a volume of 0 to 100 for each
// (a switch that is OFF still means silence), and whether the game falls silent while its window is
// in the background. Kept in the preference store as "MusicVolume", "SoundVolume" and
// "MuteInBackground".
struct AudioSettings {
  static constexpr int kMaxVolume = 100;

  int musicVolume = kMaxVolume;
  int soundVolume = kMaxVolume;
  bool muteInBackground = true;

  // Missing entries read as the defaults; out-of-range ones are brought into range.
  static AudioSettings Load();
  void Save() const;

  // The source volumes, 0..1, for a switch's state and whether the window is in the background now.
  float MusicGain(bool musicOn, bool inBackground) const;
  float EffectsGain(bool soundOn, bool inBackground) const;
};

// The settings in force, read once from the store when first asked for.
AudioSettings& CurrentAudioSettings();
// Forgets what was read, so the next CurrentAudioSettings() reads the store again (a fresh run).
void ReloadAudioSettings();
