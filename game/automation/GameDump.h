#pragma once
// The game's part of the automation `dump`: one object per registered manager, under its class
// name, holding its state under the game's own names (enumeration values by name); then the level's
// actors: "balls" (each live ball: size, x, y), "enemies" (type, health, x, y, alive), "coin" and
// "player" (active, x, y), always present (empty and inactive outside a level).
#include <nlohmann/json.hpp>

void DumpGameState(nlohmann::ordered_json& out);
