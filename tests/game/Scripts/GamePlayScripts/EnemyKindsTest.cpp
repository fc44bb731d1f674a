// The enemy kinds' table: each row stands on its own (a kind, its hits, its art), and the level
// scene holds one template per row, built from it.
#include <filesystem>
#include <set>
#include <string>

#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/GameFixture.h"

namespace {

// Adds nothing to the base fixture; the first test reads only the table and the art folder and
// never starts the game.
class EnemyKindsTest : public gametest::GameTest {};

TEST_F(EnemyKindsTest, EveryRowIsAKindOfItsOwnWithItsHitsAndItsArt) {
  std::set<EnemyType> types;
  std::set<std::string> tags, names;
  for (std::size_t i = 0; i < kEnemyKinds.size(); ++i) {
    const EnemyKind& kind = kEnemyKinds[i];
    SCOPED_TRACE(kind.name);
    EXPECT_NE(kind.type, EnemyType::NoEnemy);
    // A set's insert reports false for a value it already holds, so a repeated kind fails at the
    // second row that uses it.
    EXPECT_TRUE(types.insert(kind.type).second) << "one row per kind";
    EXPECT_TRUE(tags.insert(kind.tag).second) << "the player and the drop zones tell kinds by tag";
    EXPECT_TRUE(names.insert(kind.name).second);
    EXPECT_EQ(EnemyKindIndex(kind.type), i);
    // Compares addresses: the lookup must return the table's own row and not an equal copy.
    EXPECT_EQ(FindEnemyKind(kind.type), &kind);
    EXPECT_TRUE(IsEnemyTag(kind.tag));
    EXPECT_EQ(DropsRocksTag(kind.tag), kind.dropsRocks);
    EXPECT_GT(kind.health, 0);
    EXPECT_GE(kind.shieldDropsAt, 0);
    // Together with the line above this keeps the threshold from 0 to health - 1; a kind with 3
    // health may lose its shield at 2, 1 or 0.
    EXPECT_LT(kind.shieldDropsAt, kind.health) << "a shield dropped at full health was never held";
    EXPECT_GT(kind.box.x, 0);
    EXPECT_LE(kind.box.y, kind.size.y) << "the body stays within the art";
    // Every kind needs all five drawings, including a shield picture even if its shield threshold
    // is 0.
    for (const char* frame : {"walk1", "walk2", "die", "dropped", "shield"}) {
      const std::filesystem::path art =
          std::filesystem::path(SPLITSHOT_ASSET_DIR) / kind.folder / (std::string(frame) + ".svg");
      EXPECT_TRUE(std::filesystem::is_regular_file(art)) << art;
    }
  }
  EXPECT_EQ(FindEnemyKind(EnemyType::NoEnemy), nullptr);
  // An unknown kind yields the table's size, one past the last row, so the result has to be
  // checked before it is used as an index.
  EXPECT_EQ(EnemyKindIndex(EnemyType::NoEnemy), kEnemyKinds.size());
  for (const char* notAnEnemy : {"Ball", "Untagged", "Bullet", ""}) {
    EXPECT_FALSE(IsEnemyTag(notAnEnemy)) << notAnEnemy;
    EXPECT_FALSE(DropsRocksTag(notAnEnemy)) << notAnEnemy;
  }
}

TEST_F(EnemyKindsTest, TheLevelHoldsOneTemplatePerRowAndPlacesItsOwnKind) {
  StartGame();
  SetUpLevel(8);  // two of the first kind
  Frames(1);      // the placed walkers start
  const LevelManager& level = LevelManager::Instance();
  for (std::size_t i = 0; i < kEnemyKinds.size(); ++i) {
    const EnemyKind& kind = kEnemyKinds[i];
    SCOPED_TRACE(kind.name);
    // The template array runs parallel to the table: slot i must hold the template of row i. The
    // assertion stops the test before an empty slot is dereferenced.
    ASSERT_TRUE(level.Enemy[i]);
    const engine::GameObject& original = *level.Enemy[i];
    EXPECT_EQ(original.name(), kind.name);
    EXPECT_TRUE(original.CompareTag(kind.tag));
    // Templates stay inactive, so they serve as sources for copies without taking part in the
    // level.
    EXPECT_FALSE(original.activeSelf());
    EXPECT_EQ(original.GetComponent<EnemyManager>()->_EnemyType, kind.type);
    EXPECT_EQ(original.GetComponent<engine::BoxCollider2D>()->size().x, kind.box.x);
  }
  int placed = 0;
  // Only placed enemies belong under this holder. A template parented here would raise the count
  // above 2, and one of another kind would fail the type check.
  for (const engine::Transform* child : level.EnemyHandler->transform().children()) {
    const EnemyManager* enemy = child->gameObject().GetComponent<EnemyManager>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->_EnemyType, EnemyType::EnemyType1);
    // Health is compared after the frame above has run, once the walkers have started and taken
    // their hits from the table.
    EXPECT_EQ(enemy->EnemyHealth(), kEnemyKinds[0].health);
    ++placed;
  }
  EXPECT_EQ(placed, 2);
}

}  // namespace
