/*
 * Turns enumeration values into names by using the value as an index into a table. Each table must
 * therefore list its names in the order of the values in the header, and a new value needs its
 * name at the same position.
 */
#include "Scripts/Common/Enums.h"

#include <array>

namespace {
// Both bounds are checked before indexing: for the four ball sizes, 3 gives "Xl", while 4 and -1
// give an empty view. The views refer to string literals, so they stay valid after the call.
template <size_t N, typename E>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  const auto index = static_cast<std::int32_t>(value);
  return index >= 0 && static_cast<size_t>(index) < N ? names[static_cast<size_t>(index)]
                                                      : std::string_view{};
}
}  // namespace

std::string_view ToString(LevelTypes v) {
  static constexpr std::array<std::string_view, 3> names{"TimeBase", "Normal", "Endless"};
  return NameOf(names, v);
}
std::string_view ToString(BallSize v) {
  static constexpr std::array<std::string_view, 4> names{"S", "M", "L", "Xl"};
  return NameOf(names, v);
}
std::string_view ToString(EnemyType v) {
  static constexpr std::array<std::string_view, 4> names{"NoEnemy", "EnemyType1", "EnemyType2", "EnemyType3"};
  return NameOf(names, v);
}
std::string_view ToString(LevelEnvironment v) {
  static constexpr std::array<std::string_view, 2> names{"Town", "SnowVillage"};
  return NameOf(names, v);
}
std::string_view ToString(UpgradesData v) {
  static constexpr std::array<std::string_view, 3> names{"E_coins", "E_fire", "E_Shield"};
  return NameOf(names, v);
}
std::string_view ToString(DailyGoalsTasks v) {
  static constexpr std::array<std::string_view, 9> names{"Hitballs",     "getScore",      "HitEnemies",
                                                         "PlayDuel",     "playtotalgame", "gethit",
                                                         "CollectCoins", "throwfire",     "useshield"};
  return NameOf(names, v);
}
