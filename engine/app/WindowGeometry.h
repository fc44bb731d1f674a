#pragma once
// The window as the player left it: size, place and fullscreen, kept in window.json in the data
// folder and put back at the next start (the command line's --fullscreen and --windowed win).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowGeometry {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool fullscreen = false;

  bool operator==(const WindowGeometry&) const = default;

  static constexpr const char* kFileName = "window.json";
  // Nullopt for a missing file or one that is not ours (a size below 320 x 180 or above 16384).
  static std::optional<WindowGeometry> Load(const std::filesystem::path& dataDir);
  bool Save(const std::filesystem::path& dataDir) const;

  static std::optional<WindowGeometry> Parse(std::string_view text);
  std::string Format() const;
};

}  // namespace engine
