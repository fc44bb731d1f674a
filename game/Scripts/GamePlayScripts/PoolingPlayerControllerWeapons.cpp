// The player's shot, spread fire, the shield switch, being hit and dying, and the coin.
#include <charconv>

#include "DailyMission.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr int kCoinPoints = 15;
constexpr int kCoinsPerPickup = 5;
// The last spread-fire counter value that still gives side pieces.
constexpr int kSpreadLimit = 12;
constexpr engine::Vec3 kLeftPiece{-1.7f, 5, 0};
constexpr engine::Vec3 kRightPiece{1.7f, 5, 0};

void Report(DailyGoalsTasks task, int amount) {
  DailyMission::Instance().UnlockAchievements(task, amount);
}

bool IsStriker(const engine::GameObject& other) {
  return other.CompareTag("Ball") || IsEnemyTag(other.tag());
}

}  // namespace

void PoolingPlayerController::FireStep() {
  Report(DailyGoalsTasks::throwfire, 1);
  engine::GameObject* shot = projectile();
  // One shot in flight: the copy is busy until its flight ends.
  if (!shot || shot->activeSelf()) return;
  SetFloat(speedId_, 0);
  SetBool(idleId_, false);
  SetBool(attackId_, true);
  engine::Transform& place = shot->transform();
  if (!guns.empty() && guns[0]) place.SetPosition(guns[0]->position());
  place.SetRotation(0);
  // Undoes the previous flight's growth.
  if (bullet) place.SetLocalScale(bullet->localScale());
  shot->SetActive(true);
  GameManager::Instance().SubtractPoints(1);
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(sound.Attack);
  if (_isSpread) SpreadFireTurnOn(true);
  drag = 0;
}

void PoolingPlayerController::Fire(bool _fire) {
  Report(DailyGoalsTasks::throwfire, 1);
  fire = _fire;
}

void PoolingPlayerController::ShieldTurnOn(bool _turnOn) {
  if (Shields_Object) Shields_Object->SetActive(_turnOn);
  Report(DailyGoalsTasks::useshield, _turnOn ? 1 : -1);
}

void PoolingPlayerController::SpreadFireTurnOn(bool _turnOn) {
  spreadtime = spreadtime + 1;
  char number[16];
  const char* end = std::to_chars(number, number + sizeof number, spreadtime).ptr;
  engine::Log::Debug(std::string_view(number, static_cast<size_t>(end - number)));
  _isSpread = spreadtime < kSpreadLimit && _turnOn;

  engine::GameObject* shot = projectile();
  // The side pieces are children 1 and 2 of the shot.
  if (!shot || shot->transform().childCount() < 3) return;
  engine::Transform* left = shot->transform().GetChild(1);
  engine::Transform* right = shot->transform().GetChild(2);
  if (_isSpread) {
    left->SetLocalPosition(kLeftPiece);
    right->SetLocalPosition(kRightPiece);
    if (bullet && bullet->childCount() >= 3) {
      left->SetLocalScale(bullet->GetChild(1)->localScale());
      right->SetLocalScale(bullet->GetChild(2)->localScale());
    }
  }
  left->gameObject().SetActive(_isSpread);
  right->gameObject().SetActive(_isSpread);
}

void PoolingPlayerController::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  if (IsStriker(other)) {
    OnHit(other);
  } else if (other.CompareTag("Coin")) {
    CollectCoin(other);
  }
}

void PoolingPlayerController::OnHit(engine::GameObject& striker) {
  // The grace period after each activation.
  if (_revivingpause) return;
  canplayermove = 0;
  SetFloat(speedId_, 0);
  SetBool(dieId_, true);
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>())
    sprite->SetColor(engine::Color::red());
  Report(DailyGoalsTasks::gethit, 1);
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(sound._GetHit);
  ParticleController& particles = ParticleController::Instance();
  particles.PlayParticle(particles.Hit_A_Red, transform());
  Invoke("DieAnim", kDyingTime);
  // Outside a duel the first death of a level offers the revive dialog; it then decides the end.
  GameManager::Instance().OfferRevive();
  // No input acts any more.
  SetEnabled(false);
  if (GameManager::Instance().isrevive) engine::GameObject::Destroy(&striker);
}

void PoolingPlayerController::CollectCoin(engine::GameObject& coin) {
  GameManager::Instance().AddPoints(kCoinPoints);
  DataController::Instance().AddUpgradeData(kCoinsPerPickup, 0, 0);
  SoundManager& sound = SoundManager::Instance();
  // The sound player drops this one once the level has ended.
  sound.PlaySoundFx(sound._Coincollect);
  // It can be dropped again.
  coin.SetActive(false);
  Report(DailyGoalsTasks::CollectCoins, 1);
}

void PoolingPlayerController::DieAnim() {
  gameObject().SetActive(false);
  GameManager& game = GameManager::Instance();
  if (game.online) {
    game.OnlineGameOver();
  } else {
    game.GameOver();
  }
}
