#pragma once
// A walking enemy: it walks along the ground in spurts (two seconds walking, two standing), loses one
// health for every ball that strikes it, flashes red on each hit and dies at 0. Its kind's row
// (EnemyKinds.h) gives its health and when, if ever, it drops its shield. A dead enemy is untagged
// at once (it no longer kills the player) and removed a moment later.
#include <cstdint>

#include "Scripts/Common/Enums.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

class EnemyManager : public engine::BehaviourOf<EnemyManager> {
 public:
  // Units per second while walking.
  static constexpr float kWalkSpeed = 0.5f;
  static constexpr double kFirstTick = 1;
  static constexpr double kTickRate = 2;
  static constexpr double kNowDieDelay = 1;
  static constexpr float kFlashTime = 0.5f;

  EnemyType _EnemyType = EnemyType::EnemyType1;
  std::int32_t EnemyHealth() const { return enemyHealth_; }
  // Walking direction: true walks towards +x.
  bool isleft = false;

 private:
  std::int32_t enemyHealth_ = 0;
  const EnemyKind* kind_ = nullptr;  // null for a type without a row: it only walks
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::SpriteRenderer> _sprite;
  bool HaveShield = true;
  bool move = false;
  bool die = false;
  float dietime = 3;

 public:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  engine::MethodTable Methods() const override;

  // --- read-only views for the state dump and tests
  bool walking() const { return move; }
  bool dead() const { return die; }
  bool hasShield() const { return HaveShield; }
  float dieTimeLeft() const { return dietime; }

 private:
  void MoveEnemy();
  void Walk(bool _iswalk, bool _haveshield);
  void DropShiheld();
  void GiveDamage(int _health);
  void NowDie();
  engine::Routine Changecolor(float _time);
  void SetBool(engine::ParameterId id, bool value);

  // Animator parameters, resolved on the first frame so the frame never looks a name up.
  engine::ParameterId iswalkId_{};
  engine::ParameterId isshieldId_{};
  engine::ParameterId dropshieldId_{};
  engine::ParameterId dieId_{};
};
