#pragma once
// "Watch replay" on the results panel and at the duel's end: the run just played opens in a window
// of its own (the game itself with --replay), so the game here stays as it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// Whether the run that ended last has a recording on disk.
bool LastReplayAvailable();
// Opens it; false (with a log line) when there is none or the window cannot be started.
bool WatchLastReplay();

// On the panel that holds the button: the button is shown while `showWith` is (always, when
// unset) and tappable only while there is a recording to watch.
class WatchReplayButton : public engine::BehaviourOf<WatchReplayButton> {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> showWith;
  void OnEnable() override;
  void Update() override;
};
