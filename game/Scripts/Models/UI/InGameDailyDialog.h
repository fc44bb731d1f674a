#pragma once
// The daily missions panel: per slot the mission, a progress bar, the progress against the goal and
// the prize, and below them the countdown to the next draw. It only reads. The rows are filled each
// time the panel opens, so progress made since shows; the countdown follows every frame.
#include <array>
#include <vector>

#include "DailyMissionSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class InGameDailyDialog : public engine::BehaviourOf<InGameDailyDialog> {
 public:
  // Entry 0 is slot 1.
  std::array<engine::Ref<engine::Text>, 3> SlotDetails;
  std::array<engine::Ref<engine::Text>, 3> Gems;
  std::array<engine::Ref<engine::Slider>, 3> GoalsProgress;
  std::array<engine::Ref<engine::Text>, 3> GoalsProgressText;
  engine::Ref<engine::Text> Timer;

  void OnEnable() override;
  void Update() override;
  // Fills the three rows from the day's missions.
  void GetSlotDetails();

 private:
  std::vector<DailyMissionSlot> _dgData;
  int slot1 = 0;
  int slot2 = 0;
  int slot3 = 0;
};
