#pragma once
// The saved form of the progress under "LevelData": compact JSON, keys in declaration order:
// {"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false},...]}
//
// `_time` is written as a JSON float in the shortest form that reads back to the same 32-bit float,
// always with a fraction part (0 -> 0.0, 12 -> 12.0, 12.5 -> 12.5). The reader takes any JSON number.
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/Common/GameData.h"

std::string GameDataToJson(const GameData& data);

// New record objects in stored order; nullopt (never an exception) for text that is not JSON or
// not of that shape: a missing or mistyped key, an integer outside 32 bits, a time no float holds.
// Extra keys are ignored.
std::optional<GameData> GameDataFromJson(std::string_view text);
