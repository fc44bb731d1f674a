#include "GPGSIds.h"

#include <array>
#include <cstddef>

#include "services/GameServiceIds.h"
#include "services/LocalGameService.h"

namespace {

// Achievement slots in the order of the settings' list, and their readable defaults.
constexpr std::array<GameServiceId::Slot, 5> kAchievementOrder{
    GameServiceId::Slot::Level1, GameServiceId::Slot::Level2, GameServiceId::Slot::World1,
    GameServiceId::Slot::Score5000, GameServiceId::Slot::Score10000};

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
    return i < ids.achievements.size() ? ids.achievements[i].id : DefaultOf(i);
  }
  return DefaultOf(0);  // every slot is listed above
}
