/*
 * Checks how the game service gets its leaderboard and achievement identifiers from services.json.
 * Opening the service on a folder without the file writes the defaults there, and opening it again
 * picks up edits. A file that cannot be used is logged and kept, and the defaults take its place.
 * The tests go through the service's Open and Ids, so they cover the values the game would really
 * get.
 */
#include <set>
#include <string>

#include "ServiceFixture.h"
#include "engine/platform/Json.h"
#include "services/GameServiceIds.h"

using namespace servicetest;

namespace {

// A set lets the identifiers be compared without depending on their order in the file.
std::set<std::string> AchievementIds(const GameServiceIds& ids) {
  std::set<std::string> out;
  for (const auto& a : ids.achievements) out.insert(a.id);
  return out;
}

}  // namespace

class LocalGameServiceIds : public ServiceTest {};

TEST_F(LocalGameServiceIds, AMissingFileIsWrittenWithReadableDefaultsThatAnEditThenChanges) {
  TempFolder dir;
  engine::Log::Capture log;
  service().Open(dir.path());
  const std::filesystem::path file = dir / "services.json";
  EXPECT_TRUE(log.Contains("game service: wrote the default identifiers to " + file.string()));
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("\n  \"leaderboard\""), std::string::npos) << "indented for a human:\n" << text;
  // The comparison is exact: owner read and write and no other permission bit.
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const GameServiceIds& ids = service().Ids();
  EXPECT_EQ(ids.leaderboardId, "leaderboard_leaderboard_highscore");
  EXPECT_EQ(AchievementIds(ids),
            (std::set<std::string>{"achievement_complete_world_1", "achievement_10000_high_score",
                                   "achievement_complete_level_2", "achievement_complete_level_1",
                                   "achievement_5000_high_score"}));
  for (const auto& a : ids.achievements) {
    SCOPED_TRACE(a.id);
    EXPECT_FALSE(a.title.empty());
    EXPECT_FALSE(a.description.empty());
  }
  EXPECT_EQ(ids.FindAchievement("achievement_complete_world_1")->title, "World One Cleared");
  EXPECT_EQ(ids.FindAchievement("achievement_5000_high_score")->title, "Five Thousand");

  // The file is the configuration: what is written there is what the service uses.
  auto json = *engine::Json::ParseUntrusted(text);
  json["leaderboard"]["id"] = "CgkI_issued_board";
  json["achievements"][0]["title"] = "Renamed";
  WriteFile(file, json.dump(2));
  // Edits take effect when the service is opened again on the same folder.
  service().Open(dir.path());
  EXPECT_EQ(service().Ids().leaderboardId, "CgkI_issued_board");
  EXPECT_EQ(service().Ids().achievements[0].title, "Renamed");
  EXPECT_EQ(service().Ids().achievements.size(), ids.achievements.size());
}

TEST_F(LocalGameServiceIds, ADamagedFileIsLoggedLeftUntouchedAndTheDefaultsAreUsed) {
  // Covers broken syntax, wrong types, missing keys and a repeated achievement id. The last text
  // needs its length spelled out: 48 characters of JSON, a zero byte and 8 more letters make 57.
  // Without the length the string would end at the zero byte and the trailing part would never be
  // tested.
  const std::string texts[] = {
      "",
      "{\"leaderboard\": {\"id\": \"b\"}, \"achievements\": [",
      "[]",
      "{\"leaderboard\": \"b\", \"achievements\": []}",
      "{\"leaderboard\": {\"id\": \"b\"}}",
      "{\"leaderboard\": {\"id\": \"\"}, \"achievements\": []}",
      "{\"leaderboard\": {\"id\": 7}, \"achievements\": []}",
      "{\"leaderboard\": {\"id\": \"b\"}, \"achievements\": [{\"id\": \"a\"}]}",
      "{\"leaderboard\": {\"id\": \"b\"}, \"achievements\": [{\"id\": \"a\", \"title\": 3}]}",
      "{\"leaderboard\": {\"id\": \"b\"}, \"achievements\": [{\"id\": \"a\", \"title\": \"A\"}, "
      "{\"id\": \"a\", \"title\": \"again\"}]}",
      std::string("{\"leaderboard\": {\"id\": \"b\"}, \"achievements\": []}\0trailing", 57),
  };
  const GameServiceIds defaults = GameServiceIdsFile::Defaults();
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    TempFolder dir;
    const std::filesystem::path file = dir / "services.json";
    WriteFile(file, text);
    engine::Log::Capture log;
    service().Open(dir.path());
    // The reason between the brackets is left open here; only the text around it is fixed.
    EXPECT_TRUE(HasErrorLine(log, "game service: " + file.string() + " is not usable (",
                             "); using the default identifiers and leaving the file as it is"));
    EXPECT_EQ(service().Ids().leaderboardId, defaults.leaderboardId);
    EXPECT_EQ(AchievementIds(service().Ids()), AchievementIds(defaults));
    // Compares the full contents, including anything after a zero byte.
    EXPECT_EQ(ReadFile(file), text);
  }
}
