#pragma once
// The saved form of the progress under "LevelData": compact JSON, keys in declaration order:
// {"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false},...]}
//
// `_time` is written as a JSON float that reads back to the very same 32-bit float (the shortest
// such form where there is one), always with a fraction part (0 -> 0.0, 12 -> 12.0, 12.5 -> 12.5).
// Whatever is written reads back.
//
// Reading is lenient where a number is merely unusual: an integer field takes any whole number
// (2.0 reads as 2; beyond 32 bits it saturates at the limit; stars beyond 0 to 3 read as the
// nearer of the two), `_time` takes any JSON number (saturating at the float range). Extra keys
// are ignored.
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/Common/GameData.h"

std::string GameDataToJson(const GameData& data);

struct StoredGameData {
  GameData data;              // the records that could be read, new objects in stored order
  int unreadableRecords = 0;  // records left out: a missing or mistyped key, a fraction in an integer
};

// nullopt (never an exception) only for text that is not JSON of the shape {"_data":[...]}; a record
// that cannot be read is left out and counted.
std::optional<StoredGameData> ReadStoredGameData(std::string_view text);

// All or nothing: nullopt also when any one record cannot be read.
std::optional<GameData> GameDataFromJson(std::string_view text);
