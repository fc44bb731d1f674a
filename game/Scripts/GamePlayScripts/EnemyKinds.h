#pragma once
// Every kind of walking enemy, one row each: a new kind is a row here (its EnemyType named in
// Enums.h) and its art under assets/<folder>. The level scene builds one template per row, in
// this order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Scripts/Common/Enums.h"
#include "engine/core/Math.h"

struct EnemyKind {
  EnemyType type;
  std::int32_t health;         // hits it takes
  std::int32_t shieldDropsAt;  // the health left when it drops its shield; 0 keeps it to the end
  // It sets the drop zones off: their rocks fall, land on the floor and bar the player's way. In
  // its levels the floor holds rocks; in the others they would fall through it.
  bool dropsRocks;
  // Its look and identity: object name, tag (the player and the drop zones tell kinds by it), art
  // folder, drawn size and body box in world units.
  const char* name;
  const char* tag;
  const char* folder;
  engine::Vec2 size;
  engine::Vec2 box;
};

inline constexpr std::array<EnemyKind, 2> kEnemyKinds{{
    {EnemyType::EnemyType1, 3, 2, false, "Enemy1", "Enemy", "enemy1/", {1.2f, 1.4f}, {0.8f, 1.3f}},
    {EnemyType::EnemyType2, 4, 0, true, "Enemy2", "Enemy2", "enemy2/", {1.3f, 1.5f}, {0.9f, 1.4f}},
}};

// The row of a kind; null for NoEnemy and any type without one.
const EnemyKind* FindEnemyKind(EnemyType type);
// Its place in kEnemyKinds, which is also its template's place in the level; kEnemyKinds.size()
// when it has no row.
std::size_t EnemyKindIndex(EnemyType type);
// Whether the tag is an enemy's, and whether that enemy sets off the drop zones.
bool IsEnemyTag(std::string_view tag);
bool DropsRocksTag(std::string_view tag);
