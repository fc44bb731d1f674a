#pragma once
// Sprites are SVG files under the asset folder, named by their path inside it ("balls/xl.svg").
// A path is interned once into a SpriteId; everything per frame works on ids, never on strings.
// 100 SVG pixels make one world unit.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

struct SpriteId {
  std::uint32_t value = 0;  // 0: no sprite
  constexpr bool valid() const { return value != 0; }
  constexpr bool operator==(const SpriteId&) const = default;
};

class SpriteAssets {
 public:
  static constexpr float kSvgPixelsPerUnit = 100;

  // The same path always gives the same id. Allocates only the first time a path is seen: call it
  // while building a scene, not per frame. An empty path gives the invalid id.
  static SpriteId Intern(std::string_view path);
  // The path as interned; empty for the invalid id.
  static const std::string& Path(SpriteId id);

  // The file is read on first use of any of these and kept. A file that cannot be read logs one
  // error line naming it and counts as missing from then on.
  static bool Missing(SpriteId id);
  static std::string_view Source(SpriteId id);  // the SVG text; empty when missing
  // The size the SVG declares, in world units; 1 x 1 when missing or undeclared.
  static Vec2 NaturalSize(SpriteId id);
  // A file that reads but does not rasterise: logs one error line, then counts as missing.
  static void MarkBroken(SpriteId id);

  // Relative paths are looked up here; absolute paths are used as they are.
  // Default: the project's assets/ folder.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  static std::filesystem::path Resolve(std::string_view path);
};

}  // namespace engine
