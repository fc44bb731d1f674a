/*
 * Fills the daily missions panel from the stored slot numbers and the DailyMission singleton.
 * Opening the panel reads the three slot numbers and copies the mission table, then GetSlotDetails
 * writes the rows; after that Update touches the countdown alone. Without an initialized
 * DailyMission the rows and the countdown keep the text they had.
 */
#include "Scripts/Models/UI/InGameDailyDialog.h"

#include <cstddef>
#include <string>

#include "DailyMission.h"
#include "dailyProgress.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// As the prizes have always been worded, two blanks and slot 2's singular "Shield" included.
constexpr const char* kPrizeTexts[3] = {
    "Reward :  5 Coins, 2 Spread Fires",
    "Reward :  5 Coins, 2 Shield",
    "Reward :  20 Coins, 2 Shields, 2 Spread Fires",
};

}  // namespace

void InGameDailyDialog::OnEnable() {
  slot1 = engine::PlayerPrefs::GetInt(dailyProgress::slotNumber1ID);
  slot2 = engine::PlayerPrefs::GetInt(dailyProgress::slotNumber2ID);
  slot3 = engine::PlayerPrefs::GetInt(dailyProgress::slotNumber3ID);
  if (DailyMission::IsInitialized()) _dgData = DailyMission::Instance()._DailyMissionDetails;
  GetSlotDetails();
}

void InGameDailyDialog::Update() {
  if (Timer && DailyMission::IsInitialized()) Timer->SetText(DailyMission::Instance().TimerText);
}

void InGameDailyDialog::GetSlotDetails() {
  if (!DailyMission::IsInitialized()) return;
  const DailyMission& missions = DailyMission::Instance();
  const int slots[3] = {slot1, slot2, slot3};
  const int goals[3] = {missions.SlotGoal1, missions.SlotGoal2, missions.SlotGoal3};
  // Each widget is optional: an unset reference skips that part of the row and leaves the rest.
  for (std::size_t i = 0; i < 3; ++i) {
    const int progress = missions.Progress[i];
    // Before the missions' first frame there is no table to read from.
    if (engine::Text* details = SlotDetails[i].get();
        details && slots[i] >= 0 && slots[i] < static_cast<int>(_dgData.size())) {
      details->SetText(_dgData[static_cast<std::size_t>(slots[i])].Description());
    }
    if (i == 0 && engine::Log::DebugWanted()) engine::Log::Debug(std::to_string(progress) + "progress0");
    if (engine::Slider* bar = GoalsProgress[i].get()) {
      // With progress 3 and goal 10 the bar runs from 0 to 10 and stands at 3, and the text below
      // reads 3/10; nothing here caps progress at the goal.
      bar->SetMinValue(0);
      bar->SetMaxValue(static_cast<float>(goals[i]));
      bar->SetValue(static_cast<float>(progress));
    }
    if (engine::Text* fraction = GoalsProgressText[i].get()) {
      fraction->SetText(std::to_string(progress) + "/" + std::to_string(goals[i]));
    }
    if (engine::Text* prize = Gems[i].get()) prize->SetText(kPrizeTexts[i]);
  }
}
