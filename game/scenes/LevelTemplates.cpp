#include "scenes/LevelTemplates.h"

#include <string>
#include <vector>

#include "Scripts/GamePlayScripts/BallSpeedLimit.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "Scripts/GamePlayScripts/splitball.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/LevelLayout.h"

namespace level_scene {
namespace {

using engine::GameObject;
using engine::Vec2;

// Indexed by BallSize: S, M, L, Xl. One gravity for all; the caps give each size its own bounce
// (a rising speed v tops out about v^2 / 2g above the ground) and drift, smaller balls drifting
// faster. Smaller balls are heavier so that the fixed split kick (up x 200) lifts them less: a
// ball split at the top of its parent's flight still stays well below the ceiling.
constexpr float kBallGravityScale = 1.0f;
constexpr float kBallBounce = 0.6f;
constexpr BallFeel kFeel[] = {
    {BallSize::S,
     "S",
     "balls/s.svg",
     0.32f,
     64.0f / 56.0f,
     1.5f,
     kBallGravityScale,
     kBallBounce,
     6.76f,
     3.3f,
     {0.75f, 0.7f, 1, 0.35f}},
    {BallSize::M,
     "M",
     "balls/m.svg",
     0.5f,
     100.0f / 92.0f,
     1.3f,
     kBallGravityScale,
     kBallBounce,
     7.9f,
     3.0f,
     {0.7f, 1, 0.6f, 0.35f}},
    {BallSize::L,
     "L",
     "balls/l.svg",
     0.75f,
     150.0f / 142.0f,
     1.1f,
     kBallGravityScale,
     kBallBounce,
     9.03f,
     2.7f,
     {1, 0.8f, 0.5f, 0.35f}},
    {BallSize::Xl,
     "Xl",
     "balls/xl.svg",
     1.0f,
     200.0f / 192.0f,
     1.0f,
     kBallGravityScale,
     kBallBounce,
     10.19f,
     2.4f,
     {1, 0.6f, 0.55f, 0.35f}},
};

// A ball's trail starts and ends at these shares of its radius.
constexpr float kTrailStart = 0.6f, kTrailEnd = 0.15f;

float ArtSide(const BallFeel& feel) {
  return 2 * feel.radius * feel.artScale;
}

// A soft glow that the ball leaves behind as it flies.
GameObject* BuildTrail(const BallFeel& feel, GameObject& ball) {
  GameObject* trail = GameObject::Create("Trail", &ball.transform());
  auto& effect = trail->AddComponent<engine::ParticleSystem>(24, "fx/spark.svg");
  effect.loop = true;
  effect.playOnAwake = true;
  effect.duration = 1;
  effect.burstCount = 0;
  effect.rate = 14;
  effect.lifetime = 0.45f;
  effect.speedMin = 0.05f;
  effect.speedMax = 0.3f;
  effect.gravity = {0, 0};
  effect.startSize = feel.radius * kTrailStart;
  effect.endSize = feel.radius * kTrailEnd;
  effect.sortingOrder = kParticleOrder;
  effect.seed = 11 + static_cast<std::uint32_t>(feel.size);
  effect.SetStartColor(feel.trail);
  return trail;
}

// A live ball of `size` with its smaller balls inside, inactive, and its trail last.
GameObject* BuildBall(BallSize size, engine::Transform* parent) {
  const BallFeel& feel = FeelOf(size);
  GameObject* ball = GameObject::Create(std::string("Ball") + feel.name, parent);
  ball->SetTag("Ball");
  ball->SetLayer(kBallLayer);
  const float art = ArtSide(feel);
  ball->AddComponent<engine::SpriteRenderer>(feel.sprite, Vec2{art, art}).SetSortingOrder(kBallOrder);
  auto& body = ball->AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  body.SetMass(feel.mass);
  body.SetGravityScale(feel.gravityScale);
  // The kicks use the ball's own axes: frozen, they are the world's.
  body.SetFreezeRotation(true);
  auto& circle = ball->AddComponent<engine::CircleCollider2D>(feel.radius);
  circle.SetFriction(0);
  circle.SetBounciness(feel.bounciness);
  ball->AddComponent<splitball>().BallType = size;
  ball->AddComponent<BallSpeedLimit>(feel.maxRise, feel.maxSide);
  if (size != BallSize::S) {
    const auto smaller = static_cast<BallSize>(static_cast<int>(size) - 1);
    for (int i = 0; i < 2; ++i) BuildBall(smaller, &ball->transform())->SetActive(false);
  }
  BuildTrail(feel, *ball);
  return ball;
}

// Heavy, so that a ball's strike barely shoves it; the walls and the floor hold it.
constexpr float kEnemyMass = 200;

// Every frame the animator below shows, in the kind's folder.
constexpr const char* kEnemyFrames[] = {"die.svg", "dropped.svg", "walk1.svg", "walk2.svg", "shield.svg"};

void AddEnemyAnimator(GameObject& enemy, const std::string& folder) {
  using engine::AnimatorState;
  auto& animator = enemy.AddComponent<engine::Animator>();
  animator.AddBool("iswalk");
  animator.AddBool("isshield", true);
  animator.AddBool("dropshield");
  animator.AddBool("die");
  // First match wins: dead over everything; once the shield is gone it stays gone.
  animator.AddState(AnimatorState("die", {folder + "die.svg"}).Once().When("die"));
  animator.AddState(AnimatorState("dropshield", {folder + "dropped.svg"}).When("dropshield"));
  animator.AddState(AnimatorState("walk", {folder + "walk1.svg", folder + "walk2.svg"}, 4).When("iswalk"));
  animator.AddState(AnimatorState("shield", {folder + "shield.svg"}).When("isshield"));
  animator.AddState(AnimatorState("idle", {folder + "walk1.svg"}));
}

}  // namespace

const BallFeel& FeelOf(BallSize size) {
  return kFeel[static_cast<int>(size)];
}

GameObject* BuildBallTemplate(BallSize size, engine::Transform* parent) {
  GameObject* ball = BuildBall(size, parent);
  // Held in place, see-through, until the spawner releases it.
  ball->GetComponent<engine::Rigidbody2D>()->SetKinematic(true);
  if (auto* sprite = ball->GetComponent<engine::SpriteRenderer>()) {
    engine::Color color = sprite->color();
    color.a = kFrozenAlpha;
    sprite->SetColor(color);
  }
  ball->SetActive(false);
  return ball;
}

GameObject* BuildEnemyTemplate(const EnemyKind& look, engine::Transform* parent) {
  const std::string folder = look.folder;
  GameObject* enemy = GameObject::Create(look.name, parent);
  enemy->SetTag(look.tag);
  enemy->SetLayer(kEnemyLayer);
  enemy
      ->AddComponent<engine::SpriteRenderer>(folder + "walk1.svg", look.size,
                                             engine::SpritePivot::BottomCenter)
      .SetSortingOrder(kEnemyOrder);
  AddEnemyAnimator(*enemy, folder);
  auto& body = enemy->AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  body.SetMass(kEnemyMass);
  body.SetFreezeRotation(true);
  auto& box = enemy->AddComponent<engine::BoxCollider2D>(look.box);
  box.SetOffset({0, look.box.y / 2});
  box.SetFriction(1);
  enemy->AddComponent<EnemyManager>()._EnemyType = look.type;
  enemy->SetActive(false);
  return enemy;
}

constexpr float kCoinSize = 0.6f;
constexpr float kRockSize = 0.8f;
constexpr Vec2 kBlockSize{0.8f, 1.2f};

GameObject* BuildCoin(engine::Transform* parent) {
  constexpr float kSize = kCoinSize;
  GameObject* coin = GameObject::Create("Coin", parent);
  coin->SetTag("Coin");
  coin->SetLayer(kCoinLayer);
  coin->AddComponent<engine::SpriteRenderer>("items/coin.svg", Vec2{kSize, kSize})
      .SetSortingOrder(kCoinOrder);
  auto& body = coin->AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  body.SetMass(0.2f);
  body.SetFreezeRotation(true);
  auto& circle = coin->AddComponent<engine::CircleCollider2D>(kSize / 2);
  circle.SetBounciness(0.2f);
  coin->SetActive(false);
  return coin;
}

GameObject* BuildRockTemplate(engine::Transform* parent) {
  constexpr float kSize = kRockSize;
  GameObject* rock = GameObject::Create("Rock", parent);
  rock->SetLayer(kRockLayer);
  rock->AddComponent<engine::SpriteRenderer>("items/rock.svg", Vec2{kSize, kSize})
      .SetSortingOrder(kRockOrder);
  auto& body = rock->AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  body.SetMass(1);
  body.SetFreezeRotation(true);
  rock->AddComponent<engine::CircleCollider2D>(kSize * 0.45f);
  rock->SetActive(false);
  return rock;
}

GameObject* BuildBarricade(const char* name, float x, engine::Transform* parent) {
  constexpr Vec2 kSize = kBlockSize;
  GameObject* block = GameObject::Create(name, parent);
  block->SetLayer(kBlockLayer);
  block->transform().SetPosition({x, kGroundY, 0});
  block->AddComponent<engine::SpriteRenderer>("items/block.svg", kSize, engine::SpritePivot::BottomCenter)
      .SetSortingOrder(kBlockOrder);
  auto& box = block->AddComponent<engine::BoxCollider2D>(Vec2{kSize.x * 0.85f, kSize.y});
  box.SetOffset({0, kSize.y / 2});
  block->SetActive(false);
  return block;
}

void AddTemplateArt(std::vector<engine::ArtRequest>& art) {
  for (const BallFeel& feel : kFeel) {
    art.push_back({.sprite = feel.sprite, .size = {ArtSide(feel), ArtSide(feel)}});
    art.push_back({.sprite = "fx/spark.svg",
                   .size = {feel.radius * kTrailEnd, feel.radius * kTrailStart},
                   .particle = true});
  }
  // Walking both ways: mirrored too.
  for (const EnemyKind& kind : kEnemyKinds) {
    for (const char* frame : kEnemyFrames) {
      art.push_back({.sprite = std::string(kind.folder) + frame, .size = kind.size, .turned = true});
    }
  }
  art.push_back({.sprite = "items/coin.svg", .size = {kCoinSize, kCoinSize}});
  art.push_back({.sprite = "items/rock.svg", .size = {kRockSize, kRockSize}});
  art.push_back({.sprite = "items/block.svg", .size = kBlockSize});
}

}  // namespace level_scene
