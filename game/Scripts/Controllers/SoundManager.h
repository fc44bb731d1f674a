#pragma once
// Music and effects over two real sources: BackgroundMusic (looping) for the music and the effects
// source of this object, each holding one clip at a time. The clips come from the engine's clip
// library, which this object builds in its creation step (after Audio::Init, so that with a sound
// device the music is synthesised in the background while the menu starts).
#include <memory>
#include <string>

#include "Scripts/Utils/SceneSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {
class ClipLibrary;
}

class SoundManager : public SceneSingleton<SoundManager> {
 public:
  // Effect clips.
  const engine::AudioClip* _bonus = nullptr;
  const engine::AudioClip* _winwithThreeStars = nullptr;
  const engine::AudioClip* _Coincollect = nullptr;
  const engine::AudioClip* _GetHit = nullptr;
  const engine::AudioClip* Ballhit = nullptr;
  const engine::AudioClip* Attack = nullptr;
  const engine::AudioClip* ButtonClick = nullptr;
  const engine::AudioClip* GameOver = nullptr;
  const engine::AudioClip* Pop = nullptr;
  // Music clips.
  const engine::AudioClip* MenuSound = nullptr;
  const engine::AudioClip* GamePlaySound = nullptr;
  // The music source.
  engine::AudioSource BackgroundMusic;

  SoundManager();
  // Copies share the clip library and get sources of their own.
  SoundManager(const SoundManager& other);
  // Silences both sources before the clips they play can go.
  ~SoundManager() override;

  // Registers, and fills every clip not set already from the library, by the field's name.
  void Awake() override;
  // Menu music from the first frame.
  void Start() override;

  void PlaySoundFx(const engine::AudioClip* _clip);
  void PlayBackGround(const engine::AudioClip* _clip);
  void StopBackGround(const engine::AudioClip* _clip, bool isSoundFx);
  // Volumes from the menu's music and sound switches.
  void SetSoundManager();

  engine::AudioSource& effectsSource() { return effects_; }
  const engine::AudioSource& effectsSource() const { return effects_; }

  // What the state dump shows: the clip each source holds (by name, empty for none), whether it
  // sounds, and its volume.
  const std::string& musicClip() const { return NameOf(BackgroundMusic.clip()); }
  bool musicPlaying() const { return BackgroundMusic.isPlaying(); }
  float musicVolume() const { return BackgroundMusic.volume(); }
  const std::string& effectClip() const { return NameOf(effects_.clip()); }
  bool effectPlaying() const { return effects_.isPlaying(); }
  float effectVolume() const { return effects_.volume(); }

 private:
  static const std::string& NameOf(const engine::AudioClip* clip);

  std::shared_ptr<const engine::ClipLibrary> library_;
  engine::AudioSource effects_;
};
