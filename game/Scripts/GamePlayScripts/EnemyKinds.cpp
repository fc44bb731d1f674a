/*
 * Finds rows of kEnemyKinds by linear scan, by type or by tag. FindEnemyKind builds on
 * EnemyKindIndex and the two tag tests on FindByTag, so an unmatched key gives the table size,
 * null or false.
 */
#include "Scripts/GamePlayScripts/EnemyKinds.h"

#include <string_view>

namespace {

const EnemyKind* FindByTag(std::string_view tag) {
  for (const EnemyKind& kind : kEnemyKinds) {
    // Compares the whole text, so "Enemy" does not match the row tagged "Enemy2".
    if (tag == kind.tag) return &kind;
  }
  return nullptr;
}

}  // namespace

std::size_t EnemyKindIndex(EnemyType type) {
  for (std::size_t i = 0; i < kEnemyKinds.size(); ++i) {
    if (kEnemyKinds[i].type == type) return i;
  }
  return kEnemyKinds.size();
}

const EnemyKind* FindEnemyKind(EnemyType type) {
  const std::size_t i = EnemyKindIndex(type);
  return i < kEnemyKinds.size() ? &kEnemyKinds[i] : nullptr;
}

bool IsEnemyTag(std::string_view tag) {
  return FindByTag(tag) != nullptr;
}

bool DropsRocksTag(std::string_view tag) {
  const EnemyKind* kind = FindByTag(tag);
  return kind && kind->dropsRocks;
}
