#pragma once
// The identifiers of this game's leaderboard and achievements, with the texts the service's screens
// show. They are configuration: DATA/services.json, written with the defaults below when missing.
//
// {"leaderboard": {"id": "...", "title": "..."},
//  "achievements": [{"role": "...", "id": "...", "title": "...", "description": "..."}, ...]}
//
// "role" (optional) says which of the game's achievements an entry is: "level1", "level2",
// "world1", "score5000", "score10000"; entries without one are matched by their place in the list.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GameServiceIds {
  struct Achievement {
    std::string role;  // empty: matched by position
    std::string id;
    std::string title;
    std::string description;
  };

  std::string leaderboardId;
  std::string leaderboardTitle;
  std::vector<Achievement> achievements;  // in the order the screen lists them

  // Null when `id` is not configured.
  const Achievement* FindAchievement(std::string_view id) const;
};

class GameServiceIdsFile {
 public:
  static constexpr const char* kFileName = "services.json";

  static GameServiceIds Defaults();

  // The identifiers in JSON text; nullopt (with the reason) for anything but the layout above
  // with non-empty, distinct ids.
  static std::optional<GameServiceIds> Parse(std::string_view text, std::string& reason);
  static std::string Format(const GameServiceIds& ids);

  // DIR/services.json. A missing file is written with the defaults; a damaged one is logged and
  // left as it is, and the defaults are used.
  static GameServiceIds Load(const std::filesystem::path& dir);
};
