// The command line: options, then the game.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "automation/Autoplay.h"
#include "automation/GameDump.h"
#include "automation/GameSetup.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/StartupTimeline.h"
#include "replay/RunRecording.h"

int main(int argc, char** argv) {
  engine::StartupTimeline::Mark("main");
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
  // The preference store is open by now; the service keeps its tables in the same file. A replay
  // gets services in memory only.
  game.startServices = [](const std::optional<std::filesystem::path>& dataDir) {
    StartGameServices(dataDir ? *dataDir : std::filesystem::path());
  };
  game.startMenu = StartMenu;
  game.startLevel = StartLevelFromCommandLine;
  game.startDuel = StartDuelFromCommandLine;
  game.dump = DumpGameState;
  game.startAutoplay = StartAutoplay;
  game.autoplayDone = AutoplayDone;
  game.startRecordedRun = StartRecordedRun;
  game.stateHash = PlayStateHash;
  game.runSummary = SummariseCutRun;
  game.keptReplays = KeptReplays;
  // Behaviours' failures are caught where the engine calls them; this is for anything else. Returning
  // from main (rather than dying) still runs the store's final flush.
  try {
    return engine::RunApp(parsed.options, game, std::cin, std::cout, std::cerr);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The game stopped on an unexpected error: ") + e.what());
  } catch (...) {
    engine::Log::Error("The game stopped on an unexpected error");
  }
  return 1;
}
