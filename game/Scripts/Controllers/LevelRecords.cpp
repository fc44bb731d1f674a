/*
 * Builds the fixed list of level records and tidies a stored one, sorting records into one slot
 * per LevelID and filling gaps with new records.
 */
#include "Scripts/Controllers/LevelRecords.h"

#include <array>

namespace {

// Unlocked outranks stars: an unlocked record with 0 stars beats a locked one with 3. A full tie
// gives false, so OnePerLevel keeps the record it met first.
bool MoreAdvanced(const PlayerData& candidate, const PlayerData& kept) {
  if (candidate.Unlocked() != kept.Unlocked()) return candidate.Unlocked();
  return candidate.Stars() > kept.Stars();
}

}  // namespace

PlayerDataList FreshPlayerRecords() {
  PlayerDataList records;
  records.reserve(kRecordedLevelCount);
  for (int level = 1; level <= kRecordedLevelCount; ++level) {
    records.push_back(std::make_shared<PlayerData>(LevelName(level), level));
  }
  return records;
}

PlayerDataList OnePerLevel(const PlayerDataList& stored) {
  std::array<std::shared_ptr<PlayerData>, kRecordedLevelCount> byLevel{};
  for (const auto& record : stored) {
    if (!record || record->LevelID() < 1 || record->LevelID() > kRecordedLevelCount) continue;
    auto& slot = byLevel[static_cast<size_t>(record->LevelID() - 1)];
    if (!slot || MoreAdvanced(*record, *slot)) slot = record;
  }
  PlayerDataList records;
  records.reserve(kRecordedLevelCount);
  for (int level = 1; level <= kRecordedLevelCount; ++level) {
    auto& slot = byLevel[static_cast<size_t>(level - 1)];
    // Kept records are shared with `stored`, not copied; only the local slot is emptied.
    records.push_back(slot ? std::move(slot) : std::make_shared<PlayerData>(LevelName(level), level));
  }
  return records;
}
