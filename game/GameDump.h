#pragma once
// The managers' part of the automation `dump`: one object per registered manager, under its class
// name, holding its state under the game's own names (enumeration values by name).
#include <nlohmann/json.hpp>

void DumpGameState(nlohmann::ordered_json& out);
