#pragma once
// The player's character: walking from the keyboard axis and the on-screen buttons, the scenery
// scroll behind it, the single reusable shot, spread fire, the shield switch, being hit and dying,
// and picking up the coin.
//
// Movement, activation and the per-frame update: PoolingPlayerController.cpp. Shooting, charges,
// damage and the coin: PoolingPlayerControllerWeapons.cpp.
#include <cstdint>
#include <optional>
#include <vector>

#include "Scripts/Controllers/Constants.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"

class PoolingPlayerController : public SceneSingleton<PoolingPlayerController> {
 public:
  // Seconds of immunity after each activation.
  static constexpr double kRevivingPause = 2.0;
  // Seconds between the hit and the end of the player's life.
  static constexpr double kDyingTime = 2.0;
  // Seconds between re-sends of a held move button.
  static constexpr float kHoldResend = 0.5f;
  // Share of the player's step that each of the first four scenery layers moves.
  static constexpr float kSceneryFactors[4] = {0.01f, 0.03f, 0.08f, 0.08f};

  // Muzzle points; entry 0 is where each shot starts.
  std::vector<engine::Ref<engine::Transform>> guns;
  // The projectile template, kept inactive beside where its copies live.
  engine::Ref<engine::Transform> bullet;

 private:
  engine::Ref<engine::Transform> instantitatedbullet;
  // Of this object, so it lasts as long as this behaviour: no reference check every frame.
  engine::Animator* _animator = nullptr;

 public:
  // Not read by any operation; kept for the scene.
  std::vector<engine::Ref<engine::Transform>> JostickPositions;
  std::vector<engine::Ref<engine::GameObject>> JoystickController;
  std::vector<engine::Ref<engine::GameObject>> ButtonsPad;
  // The on-screen controls: child 0 the button pad (Buttons), child 3 the side buttons (TouchToMove).
  engine::Ref<engine::GameObject> Controller;
  engine::Ref<engine::GameObject> Shields_Object;

 private:
  bool _isSpread = false;

 public:
  engine::Ref<engine::GameObject> fireButton;
  engine::Ref<engine::Slider> PlayerSlider;

 private:
  float drag = 0;
  bool fire = false;
  std::int32_t canplayermove = 1;
  std::int32_t canenvironmentrmove = 1;
  bool dontmove = false;
  bool move = false;
  float t = 0;
  engine::Vec3 startpos{};
  engine::Vec3 finalpost{};
  static constexpr const char* speedanim = "Speed";
  static constexpr const char* isIdleanim = "IsIdle";
  static constexpr const char* isAttackAnim = "IsAttack";
  static constexpr const char* isDieAnim = "IsDie";
  Constants::controllerType _GameController = Constants::controllerType::Buttons;
  float playerDirection = 0;
  float newdrag = 0;
  bool holdbtn = false;
  bool first = false;
  std::int32_t spreadtime = 0;
  float _direction = 0;
  float _timer = kHoldResend;

 public:
  bool _revivingpause = false;

  void Awake() override { SetInstance(this); }
  // Each activation: the activation sequence.
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerExit2D(const engine::Collision2D& collision) override;
  engine::MethodTable Methods() const override;

  // --- controls (PoolingPlayerController.cpp)
  void SetControllerUI();
  void HideControllers();
  // Press: negative left, positive right; release: 0.
  void JSbuttonDown(float _val);
  // Records a touch and turns the figure; does not move it.
  void GetMove();
  void RevivingPlay();

  // --- weapons, charges and damage (PoolingPlayerControllerWeapons.cpp)
  void Fire(bool _fire);
  void ShieldTurnOn(bool _turnOn);
  void SpreadFireTurnOn(bool _turnOn);
  void DieAnim();

  // --- read-only views for the state dump and tests
  engine::GameObject* projectile() const;
  float moveInput() const { return drag; }
  bool moveHeld() const { return holdbtn; }
  bool moveLatched() const { return move; }
  bool fireHeld() const { return fire; }
  bool spreadOn() const { return _isSpread; }
  std::int32_t spreadCount() const { return spreadtime; }
  std::int32_t walkFactor() const { return canplayermove; }
  std::int32_t sceneryFactor() const { return canenvironmentrmove; }
  Constants::controllerType controlScheme() const { return _GameController; }

 private:
  // The fire step; returns after its last step or when the previous shot is still in flight.
  void FireStep();
  void MoveEnvironment(bool isleft);
  void OnHit(engine::GameObject& striker);
  void CollectCoin(engine::GameObject& coin);
  void MakeProjectileCopy();

  // Animator parameters, resolved on activation so the frame never looks a name up.
  void SetBool(engine::ParameterId id, bool value);
  void SetFloat(engine::ParameterId id, float value);
  // What a frame's walking sets of the pose: only the last value of each counts, so it is handed
  // to the animator once, before anything else could read it.
  struct Pose {
    std::optional<bool> idle, attack;
    std::optional<float> speed;
  };
  void SetPose(const Pose& pose);
  engine::ParameterId speedId_{};
  engine::ParameterId idleId_{};
  engine::ParameterId attackId_{};
  engine::ParameterId dieId_{};
};
