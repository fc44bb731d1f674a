#pragma once
// Every game test starts from an empty runtime and an empty in-memory preference store, and steps
// time in frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Scripts/Common/GameDataJson.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Utils/Layers.h"
#include "automation/GameSetup.h"
#include "engine/app/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"

namespace gametest {

constexpr double kFrame = 1.0 / 60.0;

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    engine::ResetEngine();
    engine::PlayerPrefs::OpenInMemory();
    // The day's missions are drawn at every start: the same draw in every run.
    engine::Random::Seed(1);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Frame(kFrame);
  }
  static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  // The menu scene and its first frame, as at the start of the app.
  static void StartGame() {
    RegisterGameScenes();
    StartMenu();
    Frames(1);
  }
  // As the menu does when a level is chosen: time runs, the level is set up, its scene loads.
  static void SetUpLevel(int level) {
    engine::Time::SetTimeScale(1);
    GameManager::Instance().GetLevelDetails(level);
    Frames(1);
  }
  static void SetUpDuel() {
    engine::Time::SetTimeScale(1);
    GameManager::Instance().SetOnlineLevel();
    Frames(1);
  }
  static GameManager& Game() { return GameManager::Instance(); }

  // Whether any captured line of that level contains `part`.
  static bool LogHas(const engine::Log::Capture& log, std::string_view part,
                     engine::LogLevel level = engine::LogLevel::Info) {
    for (const engine::LogLine& line : log.Lines()) {
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Writes a saved progress of 30 records (edited per record) as an earlier run would have left it.
  static void StoreProgress(const std::function<void(PlayerData&)>& edit = {}) {
    GameData data;
    data._data = FreshPlayerRecords();
    if (edit) {
      for (auto& record : data._data) edit(*record);
    }
    engine::PlayerPrefs::SetString(DataController::LevelPlayerPref, GameDataToJson(data));
    engine::PlayerPrefs::SetString(DataController::Updateversion, DataController::updateplayerpref);
  }
  static std::string StoredText() { return engine::PlayerPrefs::GetString(DataController::LevelPlayerPref); }
  // The saved progress as it reads back; fails the test if it does not.
  static GameData StoredProgress() {
    std::optional<GameData> data = GameDataFromJson(StoredText());
    EXPECT_TRUE(data.has_value()) << StoredText();
    return data.value_or(GameData{});
  }
};

}  // namespace gametest
