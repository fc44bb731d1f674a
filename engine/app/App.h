#pragma once
// Runs the game: sets up the services, the scenes and the frame loop, windowed or headless,
// with or without an automation script.
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>

#include "engine/app/Options.h"

namespace engine {

struct GameHooks {
  std::function<void()> registerScenes;
  std::function<void()> startMenu;  // builds the first scene
  std::function<void(int level)> startLevel;
  std::function<void()> startDuel;
  std::function<void(nlohmann::ordered_json&)> dump;
  std::function<void()> startAutoplay;  // optional
  std::function<bool()> autoplayDone;   // optional: headless autoplay ends the run when true
};

// Returns the process exit code.
int RunApp(const Options& options, const GameHooks& game, std::istream& scriptIn, std::ostream& out,
           std::ostream& err);

}  // namespace engine
