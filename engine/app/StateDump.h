#pragma once
// The automation script's `dump`: the whole visible state of the game as one JSON line.
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

struct DumpHooks {
  std::function<void(nlohmann::ordered_json&)> game;  // managers and actors, under their names
  std::function<void(nlohmann::ordered_json&)> ui;    // named UI objects
};

std::string DumpState(const DumpHooks& hooks);

}  // namespace engine
