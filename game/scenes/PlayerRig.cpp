#include "scenes/PlayerRig.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/GamePlayScripts/ShotMotion.h"
#include "Scripts/GamePlayScripts/bullet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/LevelLayout.h"
#include "scenes/PlayerControls.h"
#include "shieldFlick.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace player_rig;

// --- the character -----------------------------------------------------------------------------

constexpr Vec2 kPlayerSize{1.0f, 1.4f};
constexpr Vec2 kPlayerBox{0.6f, 1.3f};
// The gun's tip in attack.svg (x 78, y 14 of 100 x 140), from the feet.
constexpr Vec3 kMuzzle{0.28f, 1.26f, 0};
constexpr int kPlayerOrder = 20;
constexpr float kPlayerMass = 200;

// Brings the animator back to its starting values each time the character is shown again, so a
// revived player does not keep the dying pose.
class AnimatorRestart : public engine::BehaviourOf<AnimatorRestart> {
 public:
  void OnEnable() override {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetBool(animator->Id("IsIdle"), true);
    animator->SetBool(animator->Id("IsAttack"), false);
    animator->SetBool(animator->Id("IsDie"), false);
    animator->SetFloat(animator->Id("Speed"), 0);
  }
};

// The art faces right and is mirrored for left; the muzzle goes with the gun.
class MuzzleFacing : public engine::BehaviourOf<MuzzleFacing> {
 public:
  void Start() override {
    if (const engine::Transform* body = transform().parent()) {
      figure_ = body->gameObject().GetComponent<engine::SpriteRenderer>();
    }
  }
  void LateUpdate() override {
    const engine::SpriteRenderer* figure = figure_.get();
    if (!figure) return;
    Vec3 at = transform().localPosition();
    at.x = figure->flipX() ? -kMuzzle.x : kMuzzle.x;
    transform().SetLocalPosition(at);
  }

 private:
  engine::Ref<engine::SpriteRenderer> figure_;
};

// The rules' own parameters leave keyboard walking in the idle pose (they reset it every frame);
// the picture should still walk. This reads how the figure really moved and feeds a parameter of
// the rig's own, which only the walk states look at. Added after the controller, so it sees this
// frame's step.
class StrideSense : public engine::BehaviourOf<StrideSense> {
 public:
  void Start() override {
    animator_ = gameObject().GetComponent<engine::Animator>();
    if (animator_) stride_ = animator_->Id("Stride");
    lastX_ = transform().position().x;
  }
  void OnEnable() override { lastX_ = transform().position().x; }
  void Update() override {
    const float x = transform().position().x;
    const float dt = engine::Time::deltaTime();
    const float speed = dt > 0 ? (x - lastX_) / dt : 0;
    lastX_ = x;
    const float stride = speed > 0.5f ? 1.0f : speed < -0.5f ? -1.0f : 0.0f;
    // Nothing else writes the parameter: the value written last is the one it holds.
    if (stride == written_) return;
    if (engine::Animator* animator = animator_.get()) {
      animator->SetFloat(stride_, stride);
      written_ = stride;
    }
  }

 private:
  engine::Ref<engine::Animator> animator_;
  engine::ParameterId stride_{};
  float lastX_ = 0;
  float written_ = std::numeric_limits<float>::quiet_NaN();  // nothing yet
};

// The character moves only by walking, which moves its transform. Its body is there to meet balls,
// walls and the coin; whatever sideways push it takes from them is taken back before every step, and
// nothing of it outlives a death or a revive. It keeps its fall, so it stays on the ground.
class WalkOnlyBody : public engine::BehaviourOf<WalkOnlyBody> {
 public:
  void Awake() override { body_ = gameObject().GetComponent<engine::Rigidbody2D>(); }
  void OnEnable() override {
    if (body_) body_->SetVelocity({0, 0});
  }
  void FixedUpdate() override {
    if (engine::Rigidbody2D* body = body_.get()) body->SetVelocity({0, body->velocity().y});
  }

 private:
  engine::Ref<engine::Rigidbody2D> body_;
};

constexpr const char* kIdleFrame = "player/idle.svg";
const char* const kPlayerFrames[] = {"player/walk1.svg", "player/walk2.svg",  "player/walk3.svg",
                                     "player/die.svg",   "player/attack.svg", kIdleFrame};

void AddPlayerAnimator(GameObject& player) {
  using engine::AnimatorState;
  using engine::FloatTest;
  auto& animator = player.AddComponent<engine::Animator>();
  animator.AddBool("IsIdle", true);
  animator.AddBool("IsAttack", false);
  animator.AddBool("IsDie", false);
  animator.AddFloat("Speed", 0);
  animator.AddFloat("Stride", 0);
  const std::vector<std::string> walk{kPlayerFrames[0], kPlayerFrames[1], kPlayerFrames[2]};
  // First match wins: dying over everything, then the shot, then walking; idle keeps the facing.
  animator.AddState(AnimatorState("die", {kPlayerFrames[3]}).Once().When("IsDie"));
  animator.AddState(AnimatorState("attack", {kPlayerFrames[4]}).When("IsAttack"));
  animator.AddState(AnimatorState("walkLeft", walk, 10)
                        .Flip(true)
                        .When("IsIdle", false)
                        .When("Speed", FloatTest::Less, -0.01f));
  animator.AddState(AnimatorState("walkRight", walk, 10)
                        .Flip(false)
                        .When("IsIdle", false)
                        .When("Speed", FloatTest::Greater, 0.01f));
  animator.AddState(AnimatorState("strideLeft", walk, 10).Flip(true).When("Stride", FloatTest::Less, -0.5f));
  animator.AddState(
      AnimatorState("strideRight", walk, 10).Flip(false).When("Stride", FloatTest::Greater, 0.5f));
  animator.AddState(AnimatorState("idle", {kIdleFrame}));
  player.AddComponent<AnimatorRestart>();
}

GameObject* BuildCharacter(engine::Transform* parent) {
  GameObject* player = GameObject::Create("Player", parent);
  player->SetTag("Player");
  player->SetLayer(kPlayerLayer);
  player->transform().SetPosition({0, kGroundY, 0});
  player->AddComponent<engine::SpriteRenderer>(kIdleFrame, kPlayerSize, engine::SpritePivot::BottomCenter)
      .SetSortingOrder(kPlayerOrder);
  AddPlayerAnimator(*player);
  auto& body = player->AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  body.SetFreezeRotation(true);
  // Heavy, as the enemies are: a ball's strike barely shoves it.
  body.SetMass(kPlayerMass);
  auto& box = player->AddComponent<engine::BoxCollider2D>(kPlayerBox);
  box.SetOffset({0, kPlayerBox.y / 2});
  box.SetFriction(0);
  player->AddComponent<WalkOnlyBody>();
  return player;
}

// --- the shot ----------------------------------------------------------------------------------

// The shot is drawn in its own scaled space: the head's tip is 5 units above the root (where it
// leaves the muzzle), so the side pieces at (+-1.7, 5) fly beside the head. The y scale grows in
// flight and stretches the rope upward from the muzzle end.
constexpr Vec3 kShotScale{0.2f, 0.2f, 1};
constexpr Vec2 kMidSize{1.2f, 5.0f};
constexpr Vec2 kHeadBox{1.2f, 1.4f};
constexpr Vec2 kHeadOffset{0, 5.0f - 0.7f};
constexpr Vec2 kSideSize{1.0f, 3.0f};
constexpr Vec2 kSideHeadBox{1.0f, 1.0f};
constexpr Vec2 kSideHeadOffset{0, 1.0f};
constexpr int kShotOrder = 15;
constexpr const char* kMidSprite = "shot/mid.svg";
constexpr const char* kSideSprite = "shot/side.svg";

GameObject* ShotPiece(std::string name, engine::Transform* parent) {
  GameObject* piece = GameObject::Create(std::move(name), parent);
  piece->SetTag("Bullet");
  piece->SetLayer(kShotLayer);
  return piece;
}

void AddPieceBehaviour(GameObject& piece, ::bullet::BulletState state) {
  piece.AddComponent<::bullet>().state = state;
}

GameObject* BuildSidePiece(const char* name, float x, GameObject& shot) {
  GameObject* side = ShotPiece(name, &shot.transform());
  side->transform().SetLocalPosition({x, 5, 0});
  side->AddComponent<engine::SpriteRenderer>(kSideSprite, kSideSize).SetSortingOrder(kShotOrder);
  auto& box = side->AddComponent<engine::BoxCollider2D>(kSideHeadBox);
  box.SetOffset(kSideHeadOffset);
  side->SetActive(false);
  return side;
}

GameObject* BuildShotTemplate(engine::Transform* parent) {
  GameObject* shot = ShotPiece("Bullet", parent);
  shot->transform().SetLocalScale(kShotScale);
  // Dynamic without gravity: a kinematic body would not meet the ceiling's trigger.
  auto& body = shot->AddComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
  body.SetGravityScale(0);
  body.SetFreezeRotation(true);
  body.SetMass(0.05f);
  auto& head = shot->AddComponent<engine::BoxCollider2D>(kHeadBox);
  head.SetOffset(kHeadOffset);
  head.SetFriction(0);

  GameObject* harpoon = ShotPiece("Harpoon", &shot->transform());
  harpoon->AddComponent<engine::SpriteRenderer>(kMidSprite, kMidSize, engine::SpritePivot::BottomCenter)
      .SetSortingOrder(kShotOrder);
  GameObject* left = BuildSidePiece("LeftPiece", -1.7f, *shot);
  GameObject* right = BuildSidePiece("RightPiece", 1.7f, *shot);
  AddPieceBehaviour(*shot, ::bullet::BulletState::mid);
  AddPieceBehaviour(*left, ::bullet::BulletState::left);
  AddPieceBehaviour(*right, ::bullet::BulletState::right);
  shot->AddComponent<ShotMotion>();
  shot->SetActive(false);
  return shot;
}

// --- the shield bubble -------------------------------------------------------------------------

constexpr float kBubbleSize = 1.9f;
constexpr int kShieldOrder = 25;
constexpr const char* kBubbleSprite = "items/bubble.svg";
constexpr const char* kBurstSprite = "items/burst.svg";

GameObject* BuildShield(GameObject& player) {
  GameObject* bubble = GameObject::Create("Shields_Object", &player.transform());
  bubble->SetLayer(kShieldLayer);
  // Sits on the ground around the whole figure.
  bubble
      ->AddComponent<engine::SpriteRenderer>(kBubbleSprite, Vec2{kBubbleSize, kBubbleSize},
                                             engine::SpritePivot::BottomCenter)
      .SetSortingOrder(kShieldOrder);
  bubble->AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
  auto& circle = bubble->AddComponent<engine::CircleCollider2D>(kBubbleSize / 2);
  circle.SetOffset({0, kBubbleSize / 2});

  GameObject* burst = GameObject::Create("BubblepopAnim", &bubble->transform());
  burst
      ->AddComponent<engine::SpriteRenderer>(kBurstSprite, Vec2{kBubbleSize, kBubbleSize},
                                             engine::SpritePivot::BottomCenter)
      .SetSortingOrder(kShieldOrder + 1);
  burst->SetActive(false);

  auto& flick = bubble->AddComponent<shieldFlick>();
  flick.player = &player.transform();
  flick.BubblepopAnim = burst;
  bubble->SetActive(false);

  return bubble;
}

}  // namespace

GameObject* BuildPlayerRig(engine::Transform* parent) {
  GameObject* player;
  GameObject* shot;
  GameObject* controls;
  {
    // Everything is wired before anything wakes: the controller's first activation copies the shot.
    GameObject::LifecycleHold hold;
    shot = BuildShotTemplate(parent);
    player = BuildCharacter(parent);
    GameObject* muzzle = GameObject::Create("Muzzle", &player->transform());
    muzzle->transform().SetLocalPosition(kMuzzle);
    muzzle->AddComponent<MuzzleFacing>();
    GameObject* bubble = BuildShield(*player);

    auto& controller = player->AddComponent<PoolingPlayerController>();
    controller.guns = {&muzzle->transform()};
    controller.bullet = &shot->transform();
    controller.Shields_Object = bubble;
    controls = BuildPlayerControls(parent, controller);
    controller.Controller = controls;
    controller.fireButton = &controls->transform().GetChild(0)->GetChild(2)->gameObject();
    player->AddComponent<StrideSense>();
  }
  if (!GameObject::LifecycleSuspended()) {
    shot->RefreshLifecycleTree();
    player->RefreshLifecycleTree();
    controls->RefreshLifecycleTree();
  }
  return player;
}

void AddPlayerArt(std::vector<engine::ArtRequest>& art) {
  // Walking both ways: mirrored too.
  for (const char* frame : kPlayerFrames)
    art.push_back({.sprite = frame, .size = kPlayerSize, .turned = true});
  // At most as long as the field is high.
  const float reach = 2 * level_scene::kFieldTop / kMidSize.y;
  const Vec2 scale{kShotScale.x, kShotScale.y};
  art.push_back({.sprite = kMidSprite, .size = kMidSize, .scale = scale, .growsToScaleY = reach});
  art.push_back({.sprite = kSideSprite, .size = kSideSize, .scale = scale, .growsToScaleY = reach});
  art.push_back({.sprite = kBubbleSprite, .size = {kBubbleSize, kBubbleSize}});
  art.push_back({.sprite = kBurstSprite, .size = {kBubbleSize, kBubbleSize}});
}
