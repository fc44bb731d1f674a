/*
 * Turns the window's saved place into JSON text and back, and keeps it in the data folder. Load
 * passes the file's text to Parse, which accepts all five fields or none; Save writes what Format
 * returns. Failures are logged here and come back as nullopt or false.
 */
#include "engine/app/WindowGeometry.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SettingsFile.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxBytes = 4096;
constexpr int kMinWidth = 320, kMinHeight = 180, kMaxSide = 16384, kMaxOffset = 1 << 20;

// Leaves `out` alone on failure. A fraction such as 800.0 is refused, and the range is checked
// before narrowing: 4294968096 cast to a 32-bit int first would pass as 800.
bool Whole(const nlohmann::json& root, const char* key, int low, int high, int& out) {
  const auto it = root.find(key);
  if (it == root.end() || !it->is_number_integer()) return false;
  const auto value = it->get<long long>();
  if (value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

std::optional<WindowGeometry> WindowGeometry::Parse(std::string_view text) {
  // The `false` turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  WindowGeometry g;
  const auto full = root.find("fullscreen");
  // The first bad field ends the chain, leaving `g` half filled; it is dropped, so callers never
  // see it.
  if (!Whole(root, "x", -kMaxOffset, kMaxOffset, g.x) || !Whole(root, "y", -kMaxOffset, kMaxOffset, g.y) ||
      !Whole(root, "width", kMinWidth, kMaxSide, g.width) ||
      !Whole(root, "height", kMinHeight, kMaxSide, g.height) || full == root.end() || !full->is_boolean()) {
    return std::nullopt;
  }
  g.fullscreen = full->get<bool>();
  return g;
}

std::string WindowGeometry::Format() const {
  nlohmann::ordered_json root;
  root["x"] = x;
  root["y"] = y;
  root["width"] = width;
  root["height"] = height;
  root["fullscreen"] = fullscreen;
  return root.dump(2) + "\n";
}

std::optional<WindowGeometry> WindowGeometry::Load(const std::filesystem::path& dataDir) {
  std::string reason;
  const std::optional<std::string> text = SettingsFile::Read(dataDir / kFileName, kMaxBytes, &reason);
  if (!text) {
    // A missing file is expected, so it gets no log line.
    if (reason != "missing") Log::Info("window: " + reason + "; opening the window at its default size");
    return std::nullopt;
  }
  std::optional<WindowGeometry> g = Parse(*text);
  if (!g)
    Log::Info("window: " + (dataDir / kFileName).string() +
              " is not usable; opening the window at its default size");
  return g;
}

bool WindowGeometry::Save(const std::filesystem::path& dataDir) const {
  std::string reason;
  if (SettingsFile::Write(dataDir / kFileName, Format(), &reason)) return true;
  Log::Error("window: " + reason);
  return false;
}

}  // namespace engine
