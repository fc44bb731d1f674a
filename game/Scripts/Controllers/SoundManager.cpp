#include "Scripts/Controllers/SoundManager.h"

#include "Controls/AudioSettings.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/input/Input.h"

SoundManager::SoundManager() {
  BackgroundMusic.SetLoop(true);
}

SoundManager::SoundManager(const SoundManager& other) = default;

SoundManager::~SoundManager() {
  BackgroundMusic.Stop();
  effects_.Stop();
}

void SoundManager::Awake() {
  SetInstance(this);
  if (!library_) library_ = std::make_shared<const engine::ClipLibrary>();
  const engine::ClipLibrary& clips = *library_;
  auto fill = [&clips](const engine::AudioClip*& field, const char* name) {
    if (!field) field = clips.Find(name);
  };
  fill(_bonus, "_bonus");
  fill(_winwithThreeStars, "_winwithThreeStars");
  fill(_Coincollect, "_Coincollect");
  fill(_GetHit, "_GetHit");
  fill(Ballhit, "Ballhit");
  fill(Attack, "Attack");
  fill(ButtonClick, "ButtonClick");
  fill(GameOver, "GameOver");
  fill(Pop, "Pop");
  fill(MenuSound, "MenuSound");
  fill(GamePlaySound, "GamePlaySound");
}

void SoundManager::Start() {
  PlayBackGround(MenuSound);
}

void SoundManager::PlaySoundFx(const engine::AudioClip* _clip) {
  // No coin sound once the level has ended (a coin still rolling into the player after the end).
  const bool ended = GameManager::IsInitialized() && GameManager::Instance().isgameended;
  if (ended && _clip == _Coincollect) return;
  // One source: a new effect cuts off the one still playing.
  effects_.SetClip(_clip);
  effects_.Play();
}

void SoundManager::PlayBackGround(const engine::AudioClip* _clip) {
  BackgroundMusic.SetClip(_clip);
  BackgroundMusic.Play();
}

void SoundManager::StopBackGround(const engine::AudioClip* _clip, bool isSoundFx) {
  engine::AudioSource& source = isSoundFx ? effects_ : BackgroundMusic;
  source.SetClip(_clip);
  source.Stop();
}

void SoundManager::SetSoundManager() {
  // Off is volume 0, not a stop: the music keeps its place and comes back where it is.
  // The sliders set the level of a switch that is ON; a window in the background may be silenced.
  const UIController& ui = UIController::Instance();
  const AudioSettings& levels = CurrentAudioSettings();
  const bool away = engine::Input::inBackground();
  BackgroundMusic.SetVolume(levels.MusicGain(ui._isMusic, away));
  effects_.SetVolume(levels.EffectsGain(ui._isSound, away));
}

const std::string& SoundManager::NameOf(const engine::AudioClip* clip) {
  static const std::string none;
  return clip ? clip->name() : none;
}
