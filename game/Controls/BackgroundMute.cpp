#include "Controls/BackgroundMute.h"

#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/input/Input.h"

void BackgroundMute::Update() {
  const bool away = engine::Input::inBackground();
  if (away == away_) return;
  away_ = away;
  // The sound manager works the background into its volumes.
  if (SoundManager::IsInitialized() && UIController::IsInitialized())
    SoundManager::Instance().SetSoundManager();
}
