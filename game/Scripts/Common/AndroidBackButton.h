#pragma once
// Lets the back key press the on-screen button on the same object: its click event is raised, so
// whatever the button does runs, also while it is not interactable.
//
// Only a button a tap could reach answers: one under an open dialog leaves the press to the
// dialog's own back button. A button shown in this very frame does not take the press that showed
// it.
#include "engine/core/Component.h"

class AndroidBackButton : public engine::BehaviourOf<AndroidBackButton> {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  long long enabledFrame_ = -1;
};
