#pragma once
// The daily missions' keys in the preference store, as tests write and read them.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "DailyMission.h"
#include "DailyMissionTable.h"
#include "engine/platform/PlayerPrefs.h"

namespace dailytest {

using Slots = std::array<int, 3>;

struct Counters {
  int coins, shields, spreadFire;
  friend bool operator==(const Counters&, const Counters&) = default;
};

// A draw as an earlier run left it.
inline void StoreDraw(Slots missions, const std::string& time, Slots progress = {}) {
  engine::PlayerPrefs::SetString(DailyMission::SavedGoalTime, time);
  const auto& rules = DailySlotRules();
  for (std::size_t i = 0; i < kDailySlots; ++i) {
    engine::PlayerPrefs::SetInt(rules[i].missionKey, missions[i]);
    engine::PlayerPrefs::SetInt(rules[i].progressKey, progress[i]);
  }
}

inline Slots DailyProgress() {
  Slots s{};
  for (std::size_t i = 0; i < kDailySlots; ++i)
    s[i] = engine::PlayerPrefs::GetInt(DailySlotRules()[i].progressKey);
  return s;
}
// -1 for a missing number.
inline Slots StoredMissions() {
  Slots s{};
  for (std::size_t i = 0; i < kDailySlots; ++i)
    s[i] = engine::PlayerPrefs::GetInt(DailySlotRules()[i].missionKey, -1);
  return s;
}
inline bool PrizeMarked(std::size_t slot) {
  return engine::PlayerPrefs::HasKey(DailySlotRules()[slot - 1].prizeKey);
}
// The table's row for a mission number (numbers are ints, as the store holds them).
inline const DailyMissionSlot& Numbered(const std::vector<DailyMissionSlot>& table, int number) {
  return table.at(static_cast<std::size_t>(number));
}
inline std::string StoredTime() {
  return engine::PlayerPrefs::GetString(DailyMission::SavedGoalTime);
}

inline Counters Held() {
  return {engine::PlayerPrefs::GetInt("Coins"), engine::PlayerPrefs::GetInt("Shields"),
          engine::PlayerPrefs::GetInt("SpreadFire")};
}

inline bool InTheirRanges(Slots m) {
  const auto& rules = DailySlotRules();
  for (std::size_t i = 0; i < kDailySlots; ++i) {
    if (m[i] < rules[i].firstMission || m[i] > rules[i].lastMission) return false;
  }
  return true;
}

}  // namespace dailytest
