/*
 * Creates a level's record, its progress at zero, and builds level names.
 */
#include "Scripts/Common/PlayerData.h"

#include <utility>

PlayerData::PlayerData(std::string name, std::int32_t levelid) : _name(std::move(name)), _levelId(levelid) {}

std::string LevelName(std::int32_t levelId) {
  return "Level" + std::to_string(levelId);
}
