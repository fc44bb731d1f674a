#pragma once
// A clean runtime, a fixed clock and the local game service started afresh in memory for each test;
// a private folder for tests that need files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/app/EngineReset.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/LocalGameService.h"

namespace servicetest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "splitshot-service-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The error line that starts with `prefix` and ends with `suffix` (paths and SQLite's wording vary).
inline bool HasErrorLine(const engine::Log::Capture& log, std::string_view prefix,
                         std::string_view suffix = "") {
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error && line.text.starts_with(prefix) &&
        line.text.ends_with(suffix)) {
      return true;
    }
  }
  return false;
}

constexpr const char* kBoard = "leaderboard_leaderboard_highscore";
constexpr const char* kLevel1 = "achievement_complete_level_1";
constexpr const char* kLevel2 = "achievement_complete_level_2";
constexpr const char* kWorld1 = "achievement_complete_world_1";

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    SetClock("2024-05-01 18:00:00");
    service().OpenInMemory();
  }
  void TearDown() override {
    service().OpenInMemory();  // lets go of any file in a temp folder
    engine::ResetEngine();
    engine::Clock::UseSystemClock();
  }

  static LocalGameService& service() { return LocalGameService::Get(); }
  static void Frame() { engine::Runtime::Frame(1.0 / 60.0); }
  static void SetClock(std::string_view when) { engine::Clock::Set(*engine::LocalDateTime::Parse(when)); }
  static std::string ClockText() { return engine::Clock::Now().ToString(); }
};

}  // namespace servicetest
