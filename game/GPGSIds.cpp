#include "GPGSIds.h"

#include <array>
#include <cstddef>

#include "services/GameServiceIds.h"
#include "services/LocalGameService.h"

namespace {

// Achievement slots in the order of the settings' list, their roles there, and their readable defaults.
constexpr std::array<GameServiceId::Slot, 5> kAchievementOrder{
    GameServiceId::Slot::Level1, GameServiceId::Slot::Level2, GameServiceId::Slot::World1,
    GameServiceId::Slot::Score5000, GameServiceId::Slot::Score10000};
constexpr std::array<std::string_view, 5> kRoles{"level1", "level2", "world1", "score5000", "score10000"};

const std::string& DefaultOf(std::size_t position) {
  static const GameServiceIds defaults = GameServiceIdsFile::Defaults();
  return defaults.achievements[position].id;
}

}  // namespace

const std::string& GameServiceId::operator()() const {
  const GameServiceIds& ids = LocalGameService::Get().Ids();
  if (slot_ == Slot::Leaderboard) return ids.leaderboardId;
  for (std::size_t i = 0; i < kAchievementOrder.size(); ++i) {
    if (kAchievementOrder[i] != slot_) continue;
    // An entry that names its role wins wherever it stands; otherwise the entry at this place,
    // unless that one names another role.
    for (const auto& a : ids.achievements) {
      if (a.role == kRoles[i]) return a.id;
    }
    if (i < ids.achievements.size() && ids.achievements[i].role.empty()) return ids.achievements[i].id;
    return DefaultOf(i);
  }
  return DefaultOf(0);  // every slot is listed above
}
