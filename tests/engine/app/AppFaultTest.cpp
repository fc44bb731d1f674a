// A game whose behaviour throws every frame still plays its whole script, ends normally and leaves
// its store written: one failing callback never ends the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/LogCount.h"

namespace fs = std::filesystem;

namespace {

class Brittle : public engine::BehaviourOf<Brittle> {
 public:
  void Update() override {
    engine::PlayerPrefs::SetInt("Frames", engine::PlayerPrefs::GetInt("Frames") + 1);
    throw std::out_of_range("no such record");
  }
};

TEST(AppFaultTest, AThrowingBehaviourNeitherStopsTheRunNorLosesTheStore) {
  const fs::path dir = fs::temp_directory_path() / ("splitshot-app-fault-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::Log::Capture log;
  engine::Options options;
  options.headless = true;
  options.script = "-";
  options.dataDir = dir.string();
  engine::GameHooks game;
  game.registerScenes = [] {};
  game.startMenu = [] { engine::GameObject::Create("Menu")->AddComponent<Brittle>(); };
  std::istringstream script("frames 10\n");
  std::ostringstream out, err;

  EXPECT_EQ(engine::RunApp(options, game, script, out, err), 0) << err.str();

  EXPECT_EQ(engine::testing::ErrorLines(log), 1u) << "one line, however often the call failed";
  engine::PlayerPrefs::Open(dir);  // what the next start would read
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Frames"), 11) << "the menu's first frame and the script's ten";
  engine::PlayerPrefs::Close();
  engine::DataPaths::ClearOverride();
  engine::ResetEngine();
  fs::remove_all(dir);
}

}  // namespace
