#pragma once
// The main menu dialog: the back key here ends the app at once, without asking. The store is
// flushed first, so no write is lost.
//
// `inFront` is one of the main menu's buttons: while a panel or a screen covers it, the back key
// belongs to what covers it, not to the main menu.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class MainMenuDialogModel : public engine::BehaviourOf<MainMenuDialogModel> {
 public:
  engine::Ref<engine::Button> inFront;

  void OnEnable() override;
  void Update() override;

 private:
  long long enabledFrame_ = -1;
};
