#pragma once
// The container of the saved progress. Records are shared objects: a list handed out by the store
// holds the very records the store keeps, so a change made through one is seen through the other.
#include <memory>
#include <vector>

#include "Scripts/Common/PlayerData.h"

using PlayerDataList = std::vector<std::shared_ptr<PlayerData>>;

struct GameData {
  // One record per level, levels 1 to 30 in order once the store has filled it. Starts empty.
  PlayerDataList _data;
};
