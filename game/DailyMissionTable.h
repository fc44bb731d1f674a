#pragma once
// The 25 daily missions and the three slots they are drawn into, each slot with its prize.
#include <array>
#include <cstddef>
#include <vector>

#include "DailyMissionSlot.h"

// Position in the list = mission number.
std::vector<DailyMissionSlot> DailyMissionTable();

struct DailySlotRule {
  int firstMission;  // the draw covers firstMission..lastMission
  int lastMission;
  const char* progressKey;
  const char* missionKey;
  const char* prizeKey;
  int prizeCoins;
  int prizeShields;
  int prizeSpreadFire;
};

// Slots 1 to 3 at entries 0 to 2.
inline constexpr std::size_t kDailySlots = 3;
const std::array<DailySlotRule, kDailySlots>& DailySlotRules();
