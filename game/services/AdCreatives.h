#pragma once
// The house adverts the network serves, in the order it rotates through them: the art (an SVG of
// assets/ads, drawn over the whole window) and the line the overlay writes under it.
#include <array>
#include <string_view>

struct HouseCreative {
  std::string_view sprite;
  std::string_view line;
};

inline constexpr std::array<HouseCreative, 3> kHouseCreatives{{
    {"ads/house1.svg", "Thirty levels in two worlds. Split every ball!"},
    {"ads/house2.svg", "Shields, spread fire and coins: gear up in the shop."},
    {"ads/house3.svg", "Duel: wave after wave. Post your best score!"},
}};

// The line of `sprite`, empty for art that is not listed.
constexpr std::string_view HouseCreativeLine(std::string_view sprite) {
  for (const HouseCreative& c : kHouseCreatives) {
    if (c.sprite == sprite) return c.line;
  }
  return {};
}
