#pragma once
// The level scene's spawner. On its first frame it places the level's enemies and the first wave of
// balls, each from the template of its size, frozen until a second after play starts; timed and
// endless levels and the duel get the same wave again at the level's interval for as long as the
// scene lives. It also answers the rest of the game: whether a normal level has run out of balls,
// switching the actors off at a level's end, and the revive. It holds the scene references others
// reach through it: the ball holder, the coin and the player.
#include <array>
#include <cstdint>
#include <vector>

#include "Scripts/Common/Enums.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class LevelManager : public SceneSingleton<LevelManager> {
 public:
  // The duel's waves come from this catalogue position (level 4: one Xl ball).
  static constexpr int kDuelBallRow = 3;
  // Spawn points restart after a wave that reached this one.
  static constexpr int kLastWaveStart = 4;
  static constexpr double kReleaseDelay = 1;

  std::int32_t BallChildCount = 0;

 private:
  std::int32_t ballscountsize = 0;

 public:
  // Every ball in play is a direct child of it.
  engine::Ref<engine::GameObject> BallHandler;
  // Entry 3 - size: Xl, L, M, S.
  std::array<engine::Ref<engine::GameObject>, 4> Balls;
  // The spawn points: at least 7.
  std::vector<engine::Ref<engine::GameObject>> Positions;
  // The level's single coin, inactive until a hit drops it.
  engine::Ref<engine::Transform> coin;

 private:
  std::int32_t EnemyCount = 0;
  std::int32_t Timings = 0;

 public:
  engine::Ref<engine::GameObject> EnemyHandler;
  // One template per row of kEnemyKinds, in its order.
  std::array<engine::Ref<engine::GameObject>, kEnemyKinds.size()> Enemy;
  std::array<engine::Ref<engine::GameObject>, 2> EnemyPositions;
  engine::Ref<engine::GameObject> Player;

 private:
  bool timeforce = false;

 public:
  void Awake() override { SetInstance(this); }
  // Places the enemies and the first balls, and arms the waves.
  void Start() override;
  engine::MethodTable Methods() const override;

  void GetBallData();
  void CreateBallModel(int _pos, BallSize _ballsize);
  // A normal level with no ball left in the holder is complete. Not in a duel, which ends only
  // by the player's death.
  void checkIsEmpty();
  void DisableObjectOnComplete();
  void RevivePlayer();

  // --- read-only views for the state dump and tests
  std::int32_t lastSpawnPoint() const { return ballscountsize; }
  std::int32_t enemyCount() const { return EnemyCount; }
  std::int32_t waveInterval() const { return Timings; }
  bool repeatsWaves() const { return timeforce; }

 private:
  void GetEnemyData();
  void CreateEnemy(EnemyType _type, bool _isfirstplace, int _place);
  void InstantiateObjectAgain();
  engine::Routine MoveBall(engine::Ref<engine::GameObject> _obj);
};
