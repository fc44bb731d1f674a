#include "Scripts/Models/UI/MainMenuDialogModel.h"

#include "Scripts/Common/BackKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/UISystem.h"

void MainMenuDialogModel::OnEnable() {
  enabledFrame_ = engine::Time::frameCount();
}

void MainMenuDialogModel::Update() {
  // The press that closed a panel and brought the main menu back is not a second press.
  if (!back_key::Pending() || enabledFrame_ == engine::Time::frameCount()) return;
  if (inFront &&
      engine::UISystem::ButtonAt(engine::UISystem::CentreOf(inFront->gameObject())) != inFront.get())
    return;
  if (!back_key::Take()) return;
  engine::Application::ExitProcessNow(0);  // flushes the store and the log first
}
