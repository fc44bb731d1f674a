/*
 * Reads and writes the identifiers and texts of the leaderboard and achievements as JSON. Load
 * returns the file's own set when Parse accepts it and otherwise Defaults, which it also tries to
 * write when no file exists. Parse builds its result from the text alone and borrows nothing from
 * Defaults, so one bad entry refuses the whole file. Format produces the layout Parse reads.
 */
#include "services/GameServiceIds.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/SettingsFile.h"

namespace {

// A settings file this big is not ours.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// An absent optional key succeeds and leaves `out` as the caller set it; Parse uses this to give
// the board a title. An empty string is accepted here, and ReadId adds the stricter rule for ids.
bool ReadString(const nlohmann::json& object, const char* key, std::string& out, bool required,
                std::string& reason) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (required) reason = std::string("\"") + key + "\" is missing";
    return !required;
  }
  if (!it->is_string()) {
    reason = std::string("\"") + key + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadId(const nlohmann::json& object, std::string& out, std::string& reason) {
  if (!ReadString(object, "id", out, true, reason)) return false;
  if (out.empty()) {
    reason = "an \"id\" is empty";
    return false;
  }
  return true;
}

}  // namespace

// The pointer is into `achievements`, so it lasts only until that vector is changed or destroyed.
const GameServiceIds::Achievement* GameServiceIds::FindAchievement(std::string_view id) const {
  for (const Achievement& a : achievements) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

GameServiceIds GameServiceIdsFile::Defaults() {
  GameServiceIds ids;
  ids.leaderboardId = "leaderboard_leaderboard_highscore";
  ids.leaderboardTitle = "Duel High Scores";
  // Each row is role, id, title, description, in the order of the struct's fields; swapping two
  // would still compile.
  ids.achievements = {
      {"level1", "achievement_complete_level_1", "Level One Cleared", "Complete level 1."},
      {"level2", "achievement_complete_level_2", "Level Two Cleared", "Complete level 2."},
      {"world1", "achievement_complete_world_1", "World One Cleared",
       "Complete level 15, the last level of the town."},
      {"score5000", "achievement_5000_high_score", "Five Thousand",
       "Finish a level with a score of 5000 or more."},
      {"score10000", "achievement_10000_high_score", "Ten Thousand", "Reach a score of 10000."},
  };
  return ids;
}

std::optional<GameServiceIds> GameServiceIdsFile::Parse(std::string_view text, std::string& reason) {
  const std::optional<nlohmann::json> parsed = engine::Json::ParseUntrustedObject(text, reason);
  if (!parsed) return std::nullopt;
  const nlohmann::json& root = *parsed;
  GameServiceIds ids;
  const auto board = root.find("leaderboard");
  if (board == root.end() || !board->is_object()) {
    reason = "\"leaderboard\" is not an object";
    return std::nullopt;
  }
  if (!ReadId(*board, ids.leaderboardId, reason)) return std::nullopt;
  // Set before the read, so a board without a title shows its id; a title given as "" stays empty.
  ids.leaderboardTitle = ids.leaderboardId;
  if (!ReadString(*board, "title", ids.leaderboardTitle, false, reason)) return std::nullopt;

  const auto list = root.find("achievements");
  if (list == root.end() || !list->is_array()) {
    reason = "\"achievements\" is not an array";
    return std::nullopt;
  }
  std::set<std::string, std::less<>> seen;
  for (const nlohmann::json& entry : *list) {
    if (!entry.is_object()) {
      reason = "an achievement is not an object";
      return std::nullopt;
    }
    GameServiceIds::Achievement a;
    // Title must be present though it may be empty; role and description may be left out. The
    // chain stops at the first failure, so `reason` describes that one.
    if (!ReadString(entry, "role", a.role, false, reason) || !ReadId(entry, a.id, reason) ||
        !ReadString(entry, "title", a.title, true, reason) ||
        !ReadString(entry, "description", a.description, false, reason)) {
      return std::nullopt;
    }
    // The set takes its own copy of the id, which must happen before `a` is moved into the list.
    // Only ids are compared: two entries may share a role.
    if (!seen.insert(a.id).second) {
      reason = "achievement \"" + a.id + "\" is listed twice";
      return std::nullopt;
    }
    ids.achievements.push_back(std::move(a));
  }
  return ids;
}

std::string GameServiceIdsFile::Format(const GameServiceIds& ids) {
  nlohmann::ordered_json root;
  root["leaderboard"] = {{"id", ids.leaderboardId}, {"title", ids.leaderboardTitle}};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& a : ids.achievements) {
    nlohmann::ordered_json entry;
    // An entry without the key is read back by Parse with an empty role, so nothing is lost by
    // leaving it out.
    if (!a.role.empty()) entry["role"] = a.role;
    entry["id"] = a.id;
    entry["title"] = a.title;
    entry["description"] = a.description;
    list.push_back(std::move(entry));
  }
  root["achievements"] = std::move(list);
  // Indented: the file is meant to be read and edited by hand.
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

GameServiceIds GameServiceIdsFile::Load(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  std::error_code ec;
  // symlink_status doesn't follow links, so a link to a missing target counts as present and no
  // defaults are written through it. Other failed queries give a type that isn't not_found and go
  // on to the read.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    GameServiceIds ids = Defaults();
    std::string reason;
    if (!engine::SettingsFile::Write(file, Format(ids), &reason)) {
      engine::Log::Error("game service: " + reason + "; using the default identifiers");
      return ids;
    }
    engine::Log::Info("game service: wrote the default identifiers to " + file.string());
    return ids;
  }

  std::string reason;
  std::optional<GameServiceIds> ids;
  // Read and Parse share `reason`, so the log line below gives whichever failed.
  if (const std::optional<std::string> text = engine::SettingsFile::Read(file, kMaxFileBytes, &reason)) {
    ids = Parse(*text, reason);
  }
  if (ids) return std::move(*ids);
  engine::Log::Error("game service: " + file.string() + " is not usable (" + reason +
                     "); using the default identifiers and leaving the file as it is");
  return Defaults();
}
