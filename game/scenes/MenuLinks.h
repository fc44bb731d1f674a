#pragma once
// Where the settings panel's link buttons lead. Configuration, kept in the data folder as
// DATA/links.json, written with the defaults below when missing:
//
// {"privacy": "https://...", "moreGames": "https://...", "rateUs": "https://..."}
//
// A file that cannot be read is left as it is, with one log line, and the defaults are used; a
// single missing or empty entry falls back to its default.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct MenuLinks {
  std::string privacy;
  std::string moreGames;
  std::string rateUs;

  static constexpr const char* kFileName = "links.json";

  static MenuLinks Defaults();
  // nullopt (with the reason) for anything but a JSON object of strings.
  static std::optional<MenuLinks> Parse(std::string_view text, std::string& reason);
  static std::string Format(const MenuLinks& links);
  static MenuLinks Load(const std::filesystem::path& dir);

  // What the settings panel uses: the defaults until Use() is given the loaded ones.
  static const MenuLinks& Current();
  static void Use(MenuLinks links);
};
