/*
 * Fills a level or duel with enemies and balls, notices when a normal level has been cleared, and
 * switches the play objects off at the end or the player back on after a revive. Start reads the
 * mode and level from GameManager and the contents from the catalogue. Each ball then passes
 * through CreateBallModel, which places it, and MoveBall, which releases it after a delay. Timed
 * levels, endless levels and duels repeat GetBallData as further waves. The position counter and
 * the `timeforce` flag are shared between these steps, so the flag has to be set before the first
 * ball is made.
 */
#include "Scripts/Controllers/LevelManager.h"

#include <cstddef>

#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/GamePlayScripts/splitball.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Gives a null parent when the holder is not set, so callers need no check of their own.
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
  return object ? &object->transform() : nullptr;
}

}  // namespace

// GetBallData is listed because InstantiateObjectAgain schedules it by this exact name.
engine::MethodTable LevelManager::Methods() const {
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&LevelManager::GetBallData>("GetBallData"),
  };
  return methods;
}

// A duel opens with a single Xl ball at position 0 and gets its first full wave one interval
// later. A catalogue level gets its first wave at once, and a normal level gets no other.
void LevelManager::Start() {
  GameManager& game = GameManager::Instance();
  if (game.online) {
    EnemyCount = 0;
    timeforce = true;
    InstantiateObjectAgain();
    CreateBallModel(0, BallSize::Xl);
    return;
  }
  // A rig set up outside any level of the catalogue has nothing to place.
  if (game.LevelId < 1 || game.LevelId > DataController::kLevelCount) return;
  GetEnemyData();
  if (game._leveltype() == LevelTypes::TimeBase || game._leveltype() == LevelTypes::Endless) {
    timeforce = true;
    InstantiateObjectAgain();
  }
  GetBallData();
}

// The first enemy takes place 0 and is marked left; a second takes place 1 and is not.
void LevelManager::GetEnemyData() {
  const LevelDescription& d =
      DataController::Instance().GetlevelMileStones(GameManager::Instance().LevelId - 1);
  EnemyCount = d.EnemyCount();
  if (EnemyCount == 1) {
    CreateEnemy(d.EnemyType(), true, 0);
  } else if (EnemyCount == 2) {
    CreateEnemy(d.EnemyType(), true, 0);
    CreateEnemy(d.EnemyType(), false, 1);
  }
}

// A kind without an entry in Enemy, or an unset original or start position, places nothing. A
// place beyond the end of EnemyPositions throws instead, through at().
void LevelManager::CreateEnemy(EnemyType _type, bool _isfirstplace, int _place) {
  const std::size_t entry = EnemyKindIndex(_type);
  if (entry >= Enemy.size()) return;
  const engine::Ref<engine::GameObject>& original = Enemy[entry];
  const engine::Ref<engine::GameObject>& start = EnemyPositions.at(static_cast<std::size_t>(_place));
  if (!original || !start) return;
  engine::GameObject* copy =
      engine::GameObject::Instantiate(*original, start->transform().position(), 0, TransformOf(EnemyHandler));
  if (auto* enemy = copy->GetComponent<EnemyManager>()) enemy->isleft = _isfirstplace;
}

// The first repeat waits a full interval, as the opening balls are created by Start. An interval
// of 0 schedules nothing.
void LevelManager::InstantiateObjectAgain() {
  Timings = GameManager::Instance().Timing();
  // Nothing stops the waves: they run until the scene goes.
  if (Timings > 0) InvokeRepeating("GetBallData", Timings, Timings);
}

void LevelManager::GetBallData() {
  engine::Log::Debug("Ball Created");
  GameManager& game = GameManager::Instance();
  // LevelId is 0 in a duel, which would give row -1, so duels use a fixed row of the catalogue.
  const int row = game.online ? kDuelBallRow : game.LevelId - 1;
  if (row < 0 || row >= DataController::kLevelCount) return;
  for (BallSize size : DataController::Instance().GetlevelMileStones(row).BallSize()) {
    // Counted up before use, so waves begin at position 1. The count carries on between waves: in
    // level 5 the first wave takes positions 1 and 2 and the second 3 and 4, unless the count has
    // been reset.
    ballscountsize += 1;
    CreateBallModel(ballscountsize, size);
  }
  // Tested after the whole wave, so a wave is not split; the next one starts from position 1
  // again.
  if (ballscountsize >= kLastWaveStart) ballscountsize = 0;
}

void LevelManager::CreateBallModel(int _pos, BallSize _ballsize) {
  // Balls is ordered from large to small, the reverse of the enum: Xl (3) gives entry 0 and S (0)
  // gives entry 3.
  const int entry = 3 - static_cast<int>(_ballsize);
  if (entry < 0 || entry >= static_cast<int>(Balls.size())) return;
  const engine::Ref<engine::GameObject>& original = Balls[static_cast<std::size_t>(entry)];
  if (!original || _pos < 0 || static_cast<std::size_t>(_pos) >= Positions.size() ||
      !Positions[static_cast<std::size_t>(_pos)]) {
    return;
  }
  const engine::Vec3 at = Positions[static_cast<std::size_t>(_pos)]->transform().position();
  engine::GameObject* copy = engine::GameObject::Instantiate(*original, at, 0, TransformOf(BallHandler));
  // Set on the new copy right away, before its release, in modes with repeated waves.
  if (timeforce) {
    if (auto* ball = copy->GetComponent<splitball>()) ball->isparent = false;
  }
  StartCoroutine(MoveBall(copy));
}

// Takes a Ref because the ball may be destroyed during the wait. The pointer is fetched
// afterwards, and a ball that is gone ends the routine.
engine::Routine LevelManager::MoveBall(engine::Ref<engine::GameObject> _obj) {
  co_await engine::WaitForSeconds(kReleaseDelay);
  engine::GameObject* ball = _obj.get();
  if (!ball) co_return;
  // From here on physics moves the ball; the full opacity below marks the same moment.
  if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) body->SetKinematic(false);
  if (auto* sprite = ball->GetComponent<engine::SpriteRenderer>()) {
    engine::Color color = sprite->color();
    color.a = 1;
    sprite->SetColor(color);
  }
}

// An empty holder decides normal levels alone; with repeated waves it just means that the next
// balls are still to come. An unset BallHandler counts as empty.
void LevelManager::checkIsEmpty() {
  GameManager& game = GameManager::Instance();
  if (game._leveltype() != LevelTypes::Normal || game.online) return;
  BallChildCount = BallHandler ? BallHandler->transform().childCount() : 0;
  if (BallChildCount <= 0) game.LevelComplete();
}

// Shared by completion, failure and a duel's end. The objects are deactivated, not destroyed.
void LevelManager::DisableObjectOnComplete() {
  if (EnemyHandler) EnemyHandler->SetActive(false);
  if (BallHandler) BallHandler->SetActive(false);
  if (Player) Player->SetActive(false);
  PoolingPlayerController::Instance().HideControllers();
  SoundManager& sound = SoundManager::Instance();
  sound.StopBackGround(sound.GamePlaySound, false);
}

void LevelManager::RevivePlayer() {
  if (Player) {
    Player->SetActive(true);
    // Clears the red of the fatal hit.
    if (auto* sprite = Player->GetComponent<engine::SpriteRenderer>())
      sprite->SetColor(engine::Color::white());
  }
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  player.SetEnabled(true);
  player.SetControllerUI();
  // Spends the revive: OfferRevive refuses from now on, until a level is set up or left.
  GameManager::Instance().isrevive = true;
}
