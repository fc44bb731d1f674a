#pragma once
// The level scene's templates, built by code as a scene editor would lay them out: one ball per
// size (each holding its two next-smaller balls and, last, its trail effect, recursively), the two
// enemies, the coin, the drop zones' rock and the barricade. Every template is returned inactive.
#include <vector>

#include "Scripts/Common/Enums.h"
#include "engine/core/Math.h"
#include "engine/render/UpcomingArt.h"

struct EnemyKind;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace level_scene {

// How a ball of one size feels: its shape, its body and the caps that turn the contact kicks into a
// steady bounce (rising speed) and a steady drift (sideways speed).
struct BallFeel {
  BallSize size;
  const char* name;
  const char* sprite;
  float radius;    // units
  float artScale;  // the SVG's box over its drawn disc (a 4 px margin around the ball)
  float mass;
  float gravityScale;
  float bounciness;
  float maxRise;  // units per second
  float maxSide;  // units per second
  engine::Color trail;
};

const BallFeel& FeelOf(BallSize size);

// Alpha of a placed ball until the spawner releases it.
constexpr float kFrozenAlpha = 0.6f;

// A top-level ball: frozen (kinematic, see-through) until the spawner releases it.
engine::GameObject* BuildBallTemplate(BallSize size, engine::Transform* parent);
// One kind's walker, from its row: look, body and EnemyManager.
engine::GameObject* BuildEnemyTemplate(const EnemyKind& kind, engine::Transform* parent);
engine::GameObject* BuildCoin(engine::Transform* parent);
engine::GameObject* BuildRockTemplate(engine::Transform* parent);
engine::GameObject* BuildBarricade(const char* name, float x, engine::Transform* parent);
// What the templates above draw: every ball size with its trail, every kind of enemy, the coin,
// the rock and the barricade.
void AddTemplateArt(std::vector<engine::ArtRequest>& art);

}  // namespace level_scene
