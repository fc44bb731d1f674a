// The command line: options, then the game.
#include <iostream>
#include <string>
#include <vector>

#include "GameDump.h"
#include "GameSetup.h"
#include "engine/app/App.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const engine::OptionsResult parsed = engine::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "splitshot: " << parsed.error << "\n" << engine::UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << engine::UsageText();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "splitshot " << SPLITSHOT_VERSION << '\n';
    return 0;
  }
  engine::GameHooks game;
  game.registerScenes = RegisterGameScenes;
  game.startMenu = StartMenu;
  game.startLevel = StartLevelFromCommandLine;
  game.startDuel = StartDuelFromCommandLine;
  game.dump = DumpGameState;
  return engine::RunApp(parsed.options, game, std::cin, std::cout, std::cerr);
}
