#include "scenes/MenuLinks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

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
  static MenuLinks links = MenuLinks::Defaults();
  return links;
}

bool WriteDefaults(const std::filesystem::path& file) {
  // Written beside it and renamed over, so a crash never leaves half a file.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << MenuLinks::Format(MenuLinks::Defaults());
    if (!out.flush()) return false;
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace

MenuLinks MenuLinks::Defaults() {
  return {"https://splitshot.example.org/privacy", "https://splitshot.example.org/games",
          "https://splitshot.example.org/rate"};
}

std::optional<MenuLinks> MenuLinks::Parse(std::string_view text, std::string& reason) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    reason = "not a JSON object";
    return std::nullopt;
  }
  MenuLinks links = Defaults();
  for (const Entry& e : kEntries) {
    const auto it = doc.find(e.key);
    if (it == doc.end()) continue;
    if (!it->is_string()) {
      reason = std::string("\"") + e.key + "\" is not a text";
      return std::nullopt;
    }
    if (!it->get_ref<const std::string&>().empty()) links.*e.field = it->get<std::string>();
  }
  return links;
}

std::string MenuLinks::Format(const MenuLinks& links) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const Entry& e : kEntries) doc[e.key] = links.*e.field;
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

MenuLinks MenuLinks::Load(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !WriteDefaults(file)) {
      engine::Log::Info("links: cannot write " + file.string() + " (" + std::strerror(errno) + "); using the defaults");
    }
    return Defaults();
  }
  std::error_code error;
  if (std::filesystem::file_size(file, error) > kMaxBytes) {
    engine::Log::Info("links: " + file.string() + " is too large; left as it is, using the defaults");
    return Defaults();
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string reason;
  if (std::optional<MenuLinks> links = Parse(text.str(), reason)) return *links;
  engine::Log::Info("links: " + file.string() + " is damaged (" + reason + "); left as it is, using the defaults");
  return Defaults();
}

const MenuLinks& MenuLinks::Current() { return InUse(); }
void MenuLinks::Use(MenuLinks links) { InUse() = std::move(links); }
