/*
 * Assembles a level when BuildLevelScene runs: the field first, then a LevelManager whose public
 * fields are filled with spawn points, templates, the coin and the player. The manager must exist
 * before the helpers that take it, since they write straight into it. The world and the enemy kind
 * come from GameManager, with fallbacks when it is not initialised.
 */
#include "scenes/LevelScene.h"

#include <string>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/GamePlayScripts/ShotMotion.h"
#include "engine/core/GameObject.h"
#include "scenes/LevelArt.h"
#include "scenes/LevelCollisions.h"
#include "scenes/LevelField.h"
#include "scenes/LevelLayout.h"
#include "scenes/LevelTemplates.h"
#include "scenes/PlayerRig.h"

namespace {

using engine::GameObject;
using namespace level_scene;

GameObject* Point(const std::string& name, engine::Vec2 at, GameObject& holder) {
  GameObject* point = GameObject::Create(name, &holder.transform());
  point->transform().SetPosition({at.x, at.y, 0});
  return point;
}

// The level's own kind of enemy; none in a duel, or for a rig built outside any level.
const EnemyKind* LevelEnemies() {
  // IsInitialized is tested first, so Instance is not touched when there is no manager.
  if (!GameManager::IsInitialized() || GameManager::Instance().online) return nullptr;
  return FindEnemyKind(GameManager::Instance()._enemyType());
}

LevelEnvironment CurrentWorld() {
  return GameManager::IsInitialized() ? GameManager::Instance().Environementype() : LevelEnvironment::Town;
}

void BuildTemplates(LevelManager& level) {
  GameObject* templates = GameObject::Create("Templates");
  engine::Transform* parent = &templates->transform();
  for (BallSize size : {BallSize::Xl, BallSize::L, BallSize::M, BallSize::S}) {
    // The slots run largest first, the reverse of the enum: Xl (3) goes to slot 0 and S (0) to
    // slot 3.
    level.Balls[static_cast<size_t>(3 - static_cast<int>(size))] = BuildBallTemplate(size, parent);
  }
  // Slots follow the rows of kEnemyKinds, so level.Enemy needs room for every row.
  for (std::size_t i = 0; i < kEnemyKinds.size(); ++i)
    level.Enemy[i] = BuildEnemyTemplate(kEnemyKinds[i], parent);
  // The rock has to exist first: each drop zone keeps a pointer to its transform.
  BuildDropZones(*BuildRockTemplate(parent));
}

void BuildPoints(LevelManager& level) {
  GameObject* spawns = GameObject::Create("Positions");
  for (size_t i = 0; i < kSpawnPoints.size(); ++i) {
    // The order must stay that of kSpawnPoints, whose layout gives point 0 to the duel's first
    // ball and 1 to 4 to the first wave.
    level.Positions.emplace_back(Point("Position" + std::to_string(i), kSpawnPoints[i], *spawns));
  }
  GameObject* starts = GameObject::Create("EnemyPositions");
  for (size_t i = 0; i < kEnemyStarts.size(); ++i) {
    level.EnemyPositions[i] = Point("EnemyPosition" + std::to_string(i), kEnemyStarts[i], *starts);
  }
}

void BuildPlayer(LevelManager& level) {
  GameObject* player = BuildPlayerRig(nullptr);
  level.Player = player;
  // The shot leaves the muzzle on its own: the rig's template gets its flight here unless it has one.
  auto* controller = player->GetComponent<PoolingPlayerController>();
  // A rig without the controller, or without a bullet, is left as it is.
  if (controller && controller->bullet) {
    GameObject& shot = controller->bullet->gameObject();
    if (!shot.GetComponent<ShotMotion>()) shot.AddComponent<ShotMotion>();
  }
}

}  // namespace

void BuildLevelScene(engine::Scene&) {
  BuildField(CurrentWorld());
  GameObject* manager = GameObject::Create("LevelManager");
  LevelManager& level = manager->AddComponent<LevelManager>();
  manager->AddComponent<LevelArtWake>();
  level.BallHandler = GameObject::Create("BallHandler");
  level.EnemyHandler = GameObject::Create("EnemyHandler");
  BuildPoints(level);
  BuildTemplates(level);
  level.coin = &BuildCoin(nullptr)->transform();
  SetLevelCollisions(LevelEnemies());
  BuildPlayer(level);
}
