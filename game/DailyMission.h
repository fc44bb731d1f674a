#pragma once
// The day's three missions, one per slot, drawn from the table of 25. Gameplay reports events
// through UnlockAchievements; every slot whose mission counts that kind moves on, and a slot that
// reaches its goal pays its prize once. Twenty-four hours after the draw everything starts over.
//
// The draw, its time, the progress and the prize marks live in the preference store, so a restart
// keeps them. This class is the only writer of those keys: `Progress` is the store's copy, read at
// each draw and written through at each event, so an event (one a frame while fire is held) costs
// no reading of the store.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DailyMissionSlot.h"
#include "Scripts/Common/Enums.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/LocalDateTime.h"

class DailyMission : public SceneSingleton<DailyMission> {
 public:
  static constexpr const char* SavedGoalTime = "SavedGoalTime";

  int SlotGoal1 = 0;
  int SlotGoal2 = 0;
  int SlotGoal3 = 0;
  // The mission table, built on the first frame; position = mission number.
  std::vector<DailyMissionSlot> _DailyMissionDetails;
  // Mission number and progress of slots 1 to 3.
  std::array<int, 3> SlotID{};
  std::array<int, 3> Progress{};
  // "New Goals In \n" and the time left; empty until the first check.
  std::string TimerText;

  void Awake() override { SetInstance(this); }
  void Start() override;
  engine::MethodTable Methods() const override;

  // Counts `_points` (may be negative) for every slot whose mission counts `_task`.
  void UnlockAchievements(DailyGoalsTasks _task, int _points);
  // Slot 1 to 3; any other number only checks the prizes.
  void UpdateDailyProgress(int _slotNumber, int _points);
  // Pays every prize that is due and not yet paid in this draw.
  void GiveReward();
  // Clears progress and prizes and draws three new missions.
  void Deactivate();

  // What the last check saw.
  std::int64_t span() const { return Span; }
  engine::LocalDateTime currentTime() const { return CurrentTime; }
  engine::LocalDateTime oldTime() const { return OldTime; }

 private:
  void StartDailyMission();
  // The once-a-second check.
  void Timer();

  // The stored draw names one mission of its range for every slot.
  bool StoredDrawIsSound() const;
  // Forgets the draw, its progress and its prizes.
  void ClearDraw();
  int Goal(std::size_t slotIndex) const;
  // Where slot 0 to 2's mission stands in the table.
  std::size_t MissionIndex(std::size_t slot) const;

  std::int64_t Span = 0;  // seconds from the draw to the last check, between real instants
  engine::LocalDateTime CurrentTime;
  engine::LocalDateTime OldTime;
  std::array<bool, 3> prizePaid_{};
  // The real instant of the draw time LOCAL, worked out while local time was OFFSET ahead of
  // universal time.
  struct DrawInstant {
    std::int64_t local;
    std::int64_t offset;
    std::int64_t instant;
  };
  std::optional<DrawInstant> drawInstant_;
};
