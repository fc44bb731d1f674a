#pragma once
// The rules of one level, from set-up to result: tuning, goals, the clock of timed levels, points,
// the coin-drop counter, completion, failure, the duel's end, pause and leaving the level.
//
// A level ends once: LevelComplete and GameOver do nothing after either has run, until the level
// is left. The revive: outside a duel the first death of a level shows the revive dialog
// (OfferRevive) instead of failing it. While the dialog is open the player's delayed death calls
// GameOver in vain; the dialog itself decides: taken, the player comes back; run out or declined,
// RevivePotion fails the level. The clock reaching zero and a completion close the dialog first.
//
// While `online` is true (a duel) the kind-based completions do not apply: an endless level's goal
// in AddPoints and a normal level's empty holder (LevelManager::checkIsEmpty) are skipped, so a
// duel ends only by the player's death.
#include <array>
#include <cstdint>
#include <string>

#include "Scripts/Common/Enums.h"
#include "Scripts/Common/GameData.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"

class GameManager : public SceneSingleton<GameManager> {
 public:
  static constexpr int kLevelSceneIndex = 1;
  // Points for a hit, indexed by BallSize: S, M, L, Xl.
  static constexpr std::array<int, 4> kBallPoints{225, 175, 125, 100};

  // --- properties: read by everyone, written only here ---
  float ForceSpeed() const { return forceSpeed_; }
  float GroundForce() const { return groundForce_; }
  float PlayerMovementSpeed() const { return playerMovementSpeed_; }
  std::int32_t LocalTimer() const { return localTimer_; }
  std::int32_t Points() const { return points_; }
  std::int32_t Score() const { return score_; }
  std::int32_t star() const { return star_; }
  std::int32_t Playersavedstar() const { return playersavedstar_; }
  std::int32_t TimeMileStone() const { return timeMileStone_; }
  std::int32_t Timing() const { return timing_; }
  std::int32_t Star1Milestone() const { return star1Milestone_; }
  std::int32_t Star2Milestone() const { return star2Milestone_; }
  std::int32_t Star3Milestone() const { return star3Milestone_; }
  std::int32_t ScoreMilestone() const { return scoreMilestone_; }
  LevelEnvironment Environementype() const { return environementype_; }
  std::int32_t World1Stars() const { return world1Stars_; }
  std::int32_t World2Stars() const { return world2Stars_; }
  const std::string& LevelMessage() const { return levelMessage_; }
  std::int32_t CoinsAppear() const { return coinsAppear_; }
  bool Paused() const { return paused_; }
  bool doescoininstantiate() const { return doescoininstantiate_; }
  bool TimeBasedLevels() const { return timeBasedLevels_; }
  LevelTypes _leveltype() const { return leveltype_; }
  EnemyType _enemyType() const { return enemyType_; }
  const std::string& BallsStatus() const { return ballsStatus_; }

  // --- public fields ---
  std::int32_t LevelId = 0;  // 1 to 30; 0 in a duel
  engine::Ref<engine::GameObject> ReviveObject;
  bool isrevive = false;
  bool online = false;
  bool isgameended = false;

  void Awake() override { SetInstance(this); }
  // First frame: sleep timeout, tuning values, world star sums.
  void Start() override;
  engine::MethodTable Methods() const override;

  // --- set-up, clock and points (GameManager.cpp) ---
  void GetLevelDetails(int _LevelId);
  void SetOnlineLevel();
  void GetLevelType();
  void GetEnvironment();
  void StartTimerCounter();
  void GameTimerCounter();
  void CheckChiildCount(BallSize _balltype);
  void AddPoints(int pointsToAdd);
  void SubtractPoints(int pointsToAdd);
  void AddCoinsAppearance();
  // The coin count runs on from run to run; a replayed run starts from the one its recording kept.
  void RestoreCoinsAppearance(std::int32_t count, bool due) {
    coinsAppear_ = count;
    doescoininstantiate_ = due;
  }
  void ResetGame();

  // --- end, pause and leaving (GameManagerLevelEnd.cpp) ---
  void LevelComplete();
  void GameOver();
  void OnlineGameOver();
  void PlayGame();
  void Pause();
  void SetTimeScale(float newTimeScale);
  void ResetTimeScale();
  void SaveResult();
  // Leaves the level: also ends a pause and lets time run again for the menu.
  void UnLoadLevel();
  // The player is down: shows the revive dialog when this level's revive is unspent, outside a
  // duel and before the level has ended. Returns whether it did.
  bool OfferRevive();
  bool ReviveDialogOpen() const;

 private:
  friend struct ManagerDump;

  void LoadGame();
  void openPlayerPool();
  void CountWorldStars();

  float forceSpeed_ = 0;
  float groundForce_ = 0;
  float playerMovementSpeed_ = 0;
  std::int32_t localTimer_ = 0;
  std::int32_t points_ = 0;
  std::int32_t score_ = 0;
  std::int32_t star_ = 0;
  std::int32_t playersavedstar_ = 0;
  std::int32_t timeMileStone_ = 0;
  std::int32_t timing_ = 0;
  std::int32_t star1Milestone_ = 0;
  std::int32_t star2Milestone_ = 0;
  std::int32_t star3Milestone_ = 0;
  std::int32_t scoreMilestone_ = 0;
  LevelEnvironment environementype_ = LevelEnvironment::Town;
  std::int32_t world1Stars_ = 0;
  std::int32_t world2Stars_ = 0;
  std::string levelMessage_;
  std::int32_t coinsAppear_ = 0;
  bool paused_ = false;
  bool doescoininstantiate_ = false;
  float _savedTimeScale = 0;
  bool timeBasedLevels_ = false;
  LevelTypes leveltype_ = LevelTypes::TimeBase;
  EnemyType enemyType_ = EnemyType::NoEnemy;
  std::string ballsStatus_;
  PlayerDataList list;
};
