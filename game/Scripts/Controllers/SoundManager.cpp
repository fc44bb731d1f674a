#include "Scripts/Controllers/SoundManager.h"

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/UIController.h"

void SoundManager::Start() { PlayBackGround(MenuSound); }

void SoundManager::PlaySoundFx(std::string_view _clip) {
  // No coin sound once the level has ended.
  if (GameManager::Instance().isgameended && _clip == _Coincollect) return;
  effectClip_.assign(_clip);
  effectPlaying_ = true;
}

void SoundManager::PlayBackGround(std::string_view _clip) {
  musicClip_.assign(_clip);
  musicPlaying_ = true;
}

void SoundManager::StopBackGround(std::string_view _clip, bool isSoundFx) {
  if (isSoundFx) {
    effectClip_.assign(_clip);
    effectPlaying_ = false;
  } else {
    musicClip_.assign(_clip);
    musicPlaying_ = false;
  }
}

void SoundManager::SetSoundManager() {
  const UIController& ui = UIController::Instance();
  musicVolume_ = ui._isMusic ? 1.0f : 0.0f;
  effectVolume_ = ui._isSound ? 1.0f : 0.0f;
}
