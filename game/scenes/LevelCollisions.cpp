#include "scenes/LevelCollisions.h"

#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/Utils/Layers.h"
#include "Scripts/Utils/PhysicsLayer.h"

void SetLevelCollisions(const EnemyKind* enemies) {
  // Whatever the last level left, this one starts from every pair colliding.
  Layers::Reset();
  // Balls cross each other and the rocks; they bounce off everything else.
  Layers::IgnoreLayerCollision(kBallLayer, kBallLayer);
  Layers::IgnoreLayerCollision(kBallLayer, kRockLayer);
  // The shot passes enemies and rocks (only balls stop it); enemies walk through each other.
  Layers::IgnoreLayerCollision(kShotLayer, kEnemyLayer);
  Layers::IgnoreLayerCollision(kShotLayer, kRockLayer);
  Layers::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
  // The floor holds the rocks of a kind that drops them; the others' would fall through it.
  Layers::IgnoreLayerCollision(kFloorLayer, kRockLayer, enemies && !enemies->dropsRocks);
  // The coin meets the floor and the player only; the shield bubble meets balls only.
  for (int layer = 0; layer < Layers::kCount; ++layer) {
    Layers::IgnoreLayerCollision(kCoinLayer, layer, layer != kFloorLayer && layer != kPlayerLayer);
    if (layer != kBallLayer) Layers::IgnoreLayerCollision(kShieldLayer, layer);
  }
}
