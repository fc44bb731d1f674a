/*
 * Loads the stored sound levels and control bindings, then attaches pause, mute and focus
 * behaviour to the scene. Buttons and dialogs are looked up by name once, while this runs, so they
 * must already exist. A dialog that isn't found is skipped, and a button that isn't found comes
 * back as null.
 */
#include "scenes/PlayKeys.h"

#include <string_view>

#include "Controls/AudioSettings.h"
#include "Controls/BackgroundMute.h"
#include "Controls/ControlBindings.h"
#include "Controls/PauseKey.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusOnShow.h"

namespace menu_scene {
namespace {

engine::Button* ButtonNamed(std::string_view name) {
  engine::GameObject* o = engine::GameObject::Find(name);
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

// A dialog over play answers the arrows and Return, FIRST focused as it opens.
void FocusWhenShown(std::string_view dialog, std::string_view first) {
  if (engine::GameObject* o = engine::GameObject::Find(dialog)) {
    o->AddComponent<engine::FocusOnShow>().first = ButtonNamed(first);
  }
}

}  // namespace

void BuildPlayKeys() {
  ReloadAudioSettings();
  SetControls(ControlBindings::Load());

  engine::GameObject* keys = engine::GameObject::Create("PlayKeys");
  PauseKey& pause = keys->AddComponent<PauseKey>();
  pause.pauseButton = ButtonNamed("PauseButton");
  // The two names differ only in letter case and belong to different screens; just the buttons
  // found are added, so no null entry gets in here.
  for (const char* name : {"PlayButton", "playbutton"}) {
    if (engine::Button* b = ButtonNamed(name)) pause.resumeButtons.emplace_back(b);
  }
  keys->AddComponent<BackgroundMute>();

  FocusWhenShown("ReviveObject", "ReviveButton");
  FocusWhenShown("StartScreen", "PlayButton");
  FocusWhenShown("LeaveConfirm", "LeaveStayButton");  // staying is the safe answer
  FocusWhenShown("OnlineScreen", "playbutton");
  FocusWhenShown("EndGamePanel", "RetryButton");
}

}  // namespace menu_scene
