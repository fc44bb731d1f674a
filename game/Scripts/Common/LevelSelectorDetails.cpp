/*
 * Sets up a level button from the saved records each time it is enabled: its own record gives
 * score and stars, the previous level's record decides whether it opens.
 */
#include "Scripts/Common/LevelSelectorDetails.h"

#include <string>

#include "Scripts/Controllers/DataController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

void LevelSelectorDetails::OnEnable() {
  if (LevelIDText) LevelIDText->SetText(std::to_string(LevelId));
  list = DataController::Instance().Get_Data();
  for (const auto& record : list) {
    if (record->LevelID() == LevelId) {
      levelScore_ = record->Score();
      stars_ = record->Stars();
    }
    // Button 5 opens from record 4. Button 1 looks for a record 0, so without one islocked keeps
    // its value.
    if (record->LevelID() == LevelId - 1) islocked = record->Unlocked();
  }
  // Level 1 keeps the state the scene gives it.
  if (engine::Button* button = gameObject().GetComponent<engine::Button>()) {
    // Closed first, then opened if allowed, so the lock icon below reads the final state.
    if (LevelId != 1) button->SetInteractable(false);
    if (islocked) button->SetInteractable(true);
    if (LockIcon) LockIcon->SetActive(!button->interactable());
  }
  engine::Log::Debug(std::to_string(stars_) + " " + std::to_string(levelScore_) + " " +
                     std::to_string(LevelId) + " " + (islocked ? "True" : "False"));
  _starlist.clear();
  for (engine::Transform* child : transform().children()) _starlist.emplace_back(&child->gameObject());
  const int shown = stars_ >= 1 && stars_ <= 3 ? stars_ : 0;
  // Starts at 1 to skip child 0: two stars activate children 1 and 2.
  for (int i = 1; i <= shown && i < static_cast<int>(_starlist.size()); ++i) {
    if (_starlist[static_cast<size_t>(i)]) _starlist[static_cast<size_t>(i)]->SetActive(true);
  }
}
