/*
 * Runs one enemy from timed callbacks, frame updates and ball contacts. Start takes health from
 * the kind's row and schedules MoveEnemy, which toggles the move flag that Update turns into steps
 * and animator state. A ball leads to GiveDamage, which may drop the shield and, at zero health,
 * sets the die flag that MoveEnemy and Update act on.
 */
#include "Scripts/GamePlayScripts/EnemyManager.h"

#include "DailyMission.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

engine::MethodTable EnemyManager::Methods() const {
  // These names must match the strings given to InvokeRepeating and Invoke.
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&EnemyManager::MoveEnemy>("MoveEnemy"),
      engine::Bind<&EnemyManager::NowDie>("NowDie"),
  };
  return methods;
}

void EnemyManager::Start() {
  _animator = gameObject().GetComponent<engine::Animator>();
  _sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (_animator) {
    iswalkId_ = _animator->Id("iswalk");
    isshieldId_ = _animator->Id("isshield");
    dropshieldId_ = _animator->Id("dropshield");
    dieId_ = _animator->Id("die");
  }
  kind_ = FindEnemyKind(_EnemyType);
  if (kind_) {
    enemyHealth_ = kind_->health;
    Walk(false, HaveShield);
  }
  InvokeRepeating("MoveEnemy", kFirstTick, kTickRate);
}

void EnemyManager::SetBool(engine::ParameterId id, bool value) {
  if (_animator) _animator->SetBool(id, value);
}

void EnemyManager::Walk(bool _iswalk, bool _haveshield) {
  SetBool(isshieldId_, _haveshield);
  SetBool(iswalkId_, _iswalk);
}

void EnemyManager::MoveEnemy() {
  move = !move;
  // The toggle above may just have switched walking on, so death forces it off again.
  if (die) {
    move = false;
    // The tick itself and a pending "NowDie": the death timer removes the enemy instead.
    CancelInvoke();
  }
}

void EnemyManager::Update() {
  const float dt = engine::Time::deltaTime();
  if (move) transform().Translate({(isleft ? kWalkSpeed : -kWalkSpeed) * dt, 0, 0});
  // The art faces right.
  if (_sprite) _sprite->SetFlipX(!isleft);
  Walk(move, HaveShield);
  // Backs up NowDie, which a tick may cancel. With no further hit, an enemy killed 2.5 s after
  // Start loses its NowDie (due at 3.5 s) to the tick at 3 s and goes at about 5.5 s; one killed
  // at 1.5 s goes at 2.5 s, before that tick.
  if (die) {
    dietime -= dt;
    if (dietime <= 0) gameObject().SetActive(false);
  }
}

void EnemyManager::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
  DailyMission::Instance().UnlockAchievements(DailyGoalsTasks::HitEnemies, 1);
  GiveDamage(1);
}

void EnemyManager::DropShiheld() {
  HaveShield = false;
  SetBool(dropshieldId_, true);
}

void EnemyManager::GiveDamage(int _health) {
  enemyHealth_ -= _health;
  // Equality fires the drop at a single health value, which relies on hits taking 1 each.
  // EnemyType1 goes from 3 to 2 and drops its shield on the first hit.
  if (kind_ && kind_->shieldDropsAt > 0 && enemyHealth_ == kind_->shieldDropsAt) {
    DropShiheld();
    Walk(false, HaveShield);
  }
  if (enemyHealth_ <= 0) {
    // The player and the drop zones stop reacting to it.
    gameObject().SetTag("Untagged");
    die = true;
    SetBool(dieId_, true);
    Invoke("NowDie", kNowDieDelay);
  }
  StartCoroutine(Changecolor(kFlashTime));
}

void EnemyManager::NowDie() {
  gameObject().SetActive(false);
}

engine::Routine EnemyManager::Changecolor(float _time) {
  if (_sprite) _sprite->SetColor(engine::Color{1, 0, 0, 1});
  co_await engine::WaitForSeconds(_time);
  if (_sprite) _sprite->SetColor(engine::Color{1, 1, 1, 1});
}
