/*
 * Gives each sprite path a lasting numeric id and reads the file behind it only when its source,
 * size or state is first asked for. All calls share one process-wide registry, created on first
 * use. A file that cannot be used is marked missing, and its entry stays, so ids remain valid.
 */
#include "engine/render/SpriteAssets.h"

#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/render/SvgSize.h"

namespace engine {
namespace {

struct Entry {
  std::string path;
  bool loaded = false;
  bool missing = false;
  std::string source;
  // Stays 1 x 1 when the file is missing or no size can be parsed from it, so callers still get a
  // usable aspect ratio.
  Vec2 naturalSize{1, 1};
};

// Together with std::equal_to<>, this lets a string_view be looked up without building a
// std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
  std::deque<Entry> entries;  // index = id - 1; a deque keeps Path() references valid
  std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> ids;
  std::filesystem::path root = DataPaths::AssetDir();
};

Registry& Reg() {
  static Registry r;
  return r;
}

Entry* Find(SpriteId id) {
  Registry& r = Reg();
  if (!id.valid() || id.value > r.entries.size()) return nullptr;
  return &r.entries[id.value - 1];
}

Entry* Loaded(SpriteId id) {
  Entry* e = Find(id);
  if (!e || e->loaded) return e;
  // Set before reading, so a failed file is neither tried nor logged again on later calls.
  e->loaded = true;
  const std::filesystem::path file = SpriteAssets::Resolve(e->path);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || text.str().empty()) {
    e->missing = true;
    Log::Error("Sprite '" + e->path + "' is missing (" + file.string() + "); drawing a placeholder");
    return e;
  }
  e->source = std::move(text).str();
  if (const std::optional<Vec2> px = ParseSvgSize(e->source)) {
    e->naturalSize = *px * (1.0f / SpriteAssets::kSvgPixelsPerUnit);
  }
  return e;
}

}  // namespace

SpriteId SpriteAssets::Intern(std::string_view path) {
  if (path.empty()) return {};
  Registry& r = Reg();
  if (auto it = r.ids.find(path); it != r.ids.end()) return {it->second};
  Entry entry;
  entry.path = std::string(path);
  r.entries.push_back(std::move(entry));
  // Taken after the push, so the first path gets id 1.
  const auto value = static_cast<std::uint32_t>(r.entries.size());
  r.ids.emplace(std::string(path), value);
  return {value};
}

const std::string& SpriteAssets::Path(SpriteId id) {
  static const std::string none;
  const Entry* e = Find(id);
  return e ? e->path : none;
}

bool SpriteAssets::Missing(SpriteId id) {
  const Entry* e = Loaded(id);
  return !e || e->missing;
}

std::string_view SpriteAssets::Source(SpriteId id) {
  const Entry* e = Loaded(id);
  return e ? std::string_view(e->source) : std::string_view();
}

Vec2 SpriteAssets::NaturalSize(SpriteId id) {
  const Entry* e = Loaded(id);
  return e ? e->naturalSize : Vec2{1, 1};
}

// Loads first, so an unreadable file is reported only as missing. The natural size is kept, but
// views from an earlier Source() call must not be used afterwards.
void SpriteAssets::MarkBroken(SpriteId id) {
  Entry* e = Loaded(id);
  if (!e || e->missing) return;
  e->missing = true;
  e->source.clear();
  Log::Error("Sprite '" + e->path + "' cannot be rasterised; drawing a placeholder");
}

// Affects relative paths not read yet; entries already loaded keep their source.
void SpriteAssets::SetRoot(std::filesystem::path root) {
  Reg().root = std::move(root);
}
const std::filesystem::path& SpriteAssets::Root() {
  return Reg().root;
}

std::filesystem::path SpriteAssets::Resolve(std::string_view path) {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : Reg().root / p;
}

}  // namespace engine
