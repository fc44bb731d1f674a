/*
 * Reads, checks and keeps the links that the settings panel opens. Load reads the file and passes
 * its text to Parse, which lays the entries it finds over the defaults; if either step fails, the
 * full defaults are returned. One table ties each JSON key to its member and drives both Parse and
 * Format, so reading and writing agree on the names. Load does not change what Current returns:
 * its result has to be handed to Use.
 */
#include "scenes/MenuLinks.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/SettingsFile.h"

namespace {

struct Entry {
  const char* key;
  std::string MenuLinks::*field;
};
constexpr Entry kEntries[] = {
    {"privacy", &MenuLinks::privacy},
    {"moreGames", &MenuLinks::moreGames},
    {"rateUs", &MenuLinks::rateUs},
};

// Three links fit in far less; anything bigger is not this file.
constexpr std::uintmax_t kMaxBytes = 64 * 1024;

MenuLinks& InUse() {
  // Created on the first call, so it is ready however early Current is asked. Use assigns into
  // this same object, so a reference taken from Current shows the new links.
  static MenuLinks links = MenuLinks::Defaults();
  return links;
}

}  // namespace

MenuLinks MenuLinks::Defaults() {
  return {"https://splitshot.example.org/privacy", "https://splitshot.example.org/games",
          "https://splitshot.example.org/rate"};
}

std::optional<MenuLinks> MenuLinks::Parse(std::string_view text, std::string& reason) {
  std::string why;
  const std::optional<nlohmann::json> parsed = engine::Json::ParseUntrustedObject(text, why);
  if (!parsed) {
    reason = "not a JSON object";  // the links file's own word for both cases
    return std::nullopt;
  }
  const nlohmann::json& doc = *parsed;
  MenuLinks links = Defaults();
  // Walks the known keys and not the document, so extra keys in the file are ignored.
  for (const Entry& e : kEntries) {
    const auto it = doc.find(e.key);
    if (it == doc.end()) continue;
    // One entry of the wrong type rejects the whole file, including entries already taken over.
    if (!it->is_string()) {
      reason = std::string("\"") + e.key + "\" is not a text";
      return std::nullopt;
    }
    const std::string& link = it->get_ref<const std::string&>();
    if (!link.empty()) links.*e.field = link;
  }
  return links;
}

std::string MenuLinks::Format(const MenuLinks& links) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const Entry& e : kEntries) doc[e.key] = links.*e.field;
  // With the replace handler, bytes that are not valid UTF-8 are substituted; the default strict
  // handler would throw.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

MenuLinks MenuLinks::Load(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  std::string error;
  const std::optional<std::string> text = engine::SettingsFile::Read(file, kMaxBytes, &error);
  if (!text) {
    if (error == "missing") {
      if (!engine::SettingsFile::Write(file, Format(Defaults()), &error)) {
        engine::Log::Info("links: cannot write " + file.string() + " (" + error + "); using the defaults");
      }
    } else {
      engine::Log::Info("links: cannot read " + file.string() + " (" + error +
                        "); left as it is, using the defaults");
    }
    return Defaults();
  }
  std::string reason;
  if (std::optional<MenuLinks> links = Parse(*text, reason)) return *links;
  engine::Log::Info("links: " + file.string() + " is damaged (" + reason +
                    "); left as it is, using the defaults");
  return Defaults();
}

const MenuLinks& MenuLinks::Current() {
  return InUse();
}
void MenuLinks::Use(MenuLinks links) {
  InUse() = std::move(links);
}
