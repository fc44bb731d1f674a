// Set-up of a level or a duel, the clock of timed levels, points and the coin-drop counter.
#include "Scripts/Controllers/GameManager.h"

#include "Scripts/Common/SaturatingAdd.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "replay/RunRecording.h"

namespace {

// Levels per world: list positions 0 to 14 count towards world 1 and 15 to 29 towards world 2.
constexpr int kWorldSize = 15;

// The separator goes before each entry but the first, so level 3 with ", " gives its two sizes and
// one comma, and an empty list gives an empty string.
std::string JoinSizes(const std::vector<BallSize>& sizes, std::string_view separator) {
  std::string joined;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) joined += separator;
    joined += ToString(sizes[i]);
  }
  return joined;
}

}  // namespace

// These strings must stay equal to the names passed to InvokeRepeating, Invoke and CancelInvoke,
// since the timed calls are requested by name.
engine::MethodTable GameManager::Methods() const {
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&GameManager::GameTimerCounter>("GameTimerCounter"),
      engine::Bind<&GameManager::openPlayerPool>("openPlayerPool"),
  };
  return methods;
}

// The records must be fetched before CountWorldStars, which sums whatever `list` holds at that
// moment.
void GameManager::Start() {
  engine::Application::SetSleepTimeout(120);
  list = DataController::Instance().Get_Data();
  isgameended = false;
  playerMovementSpeed_ = 5;
  forceSpeed_ = 70;
  groundForce_ = 250;
  CountWorldStars();
}

// Zeroes both sums first because it runs again after each level. Records are assigned by list
// position, not by LevelID, so the list has to be in level order; a shorter list just adds less.
void GameManager::CountWorldStars() {
  world1Stars_ = 0;
  world2Stars_ = 0;
  for (size_t i = 0; i < list.size() && i < 2 * kWorldSize; ++i) {
    (i < kWorldSize ? world1Stars_ : world2Stars_) += list[i]->Stars();
  }
}

// Time stands still from here until PlayGame sets the scale to 1. The additive load keeps the menu
// scene in place, so UnLoadLevel has only the level scene to remove.
void GameManager::LoadGame() {
  engine::SceneManager::LoadSceneAdditive(kLevelSceneIndex);
  engine::Time::SetTimeScale(0);
  SoundManager& sound = SoundManager::Instance();
  sound.PlayBackGround(sound.GamePlaySound);
}

// The catalogue lookup comes first: an id outside 1 to 30 throws there, before a scene is loaded
// or any state changes. LevelId must be set before GetLevelType and GetEnvironment, which look up
// their row through it rather than through the parameter.
void GameManager::GetLevelDetails(int _LevelId) {
  const LevelDescription& d = DataController::Instance().GetlevelMileStones(_LevelId - 1);
  LoadGame();
  list = DataController::Instance().Get_Data();
  LevelId = _LevelId;
  scoreMilestone_ = d.Score();
  if (ReviveObject) ReviveObject->SetActive(false);
  star1Milestone_ = d.StarMileStones().at(0);
  star2Milestone_ = d.StarMileStones().at(1);
  star3Milestone_ = d.StarMileStones().at(2);
  isrevive = false;
  ballsStatus_ = JoinSizes(d.BallSize(), ", ");
  engine::Log::Debug(ballsStatus_);
  engine::Log::Debug(JoinSizes(d.BallSize(), " "));
  GetLevelType();
  GetEnvironment();
  RecordRunStart(_LevelId);
}

// Clears `online`, so a level started after a duel gets its own completion rules back. A timed
// level starts its clock here; the other kinds leave it at 0.
void GameManager::GetLevelType() {
  const LevelDescription& d = DataController::Instance().GetlevelMileStones(LevelId - 1);
  leveltype_ = d.LevelType();
  enemyType_ = d.EnemyType();
  engine::Log::Debug(ToString(leveltype_));
  online = false;
  localTimer_ = 0;
  switch (leveltype_) {
    case LevelTypes::TimeBase:
      timeMileStone_ = d.Time();
      timing_ = d.Timings();
      timeBasedLevels_ = true;
      localTimer_ = timeMileStone_;
      // Must follow the setting of timeBasedLevels_, without which StartTimerCounter does nothing.
      StartTimerCounter();
      levelMessage_ = "Survive the clock and destroy the balls.";
      break;
    case LevelTypes::Normal:
      timeBasedLevels_ = false;
      levelMessage_ = "Destroy all balls to complete the level.";
      break;
    case LevelTypes::Endless:
      timing_ = d.Timings();
      timeBasedLevels_ = false;
      levelMessage_ = "Destroy as many balls until you get hit.";
      break;
  }
  // Appended after the switch so that the hint joins whichever text the level kind chose.
  if (enemyType_ != EnemyType::NoEnemy) levelMessage_ += "\n 3 ball hits = enemy down";
}

void GameManager::GetEnvironment() {
  environementype_ = DataController::Instance().GetlevelMileStones(LevelId - 1).Environment();
  InGameDialogModel::Instance().ChangeEnvironment(environementype_);
}

// leveltype_ keeps its value from the level before. With a goal of 0, it is the `online` check in
// AddPoints that stops a duel after an endless level from completing at the first hit.
void GameManager::SetOnlineLevel() {
  LevelId = 0;
  online = true;
  LoadGame();
  scoreMilestone_ = 0;
  timeBasedLevels_ = false;
  timing_ = 10;
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  if (dialog.TimerFrame) dialog.TimerFrame->SetActive(false);
  // The duel takes the scenery of level 1.
  environementype_ = DataController::Instance().GetlevelMileStones(0).Environment();
  dialog.ChangeEnvironment(environementype_);
  RecordRunStart(0);
}

void GameManager::StartTimerCounter() {
  if (timeBasedLevels_) InvokeRepeating("GameTimerCounter", 1, 1);
}

// One tick per second. Level 4 starts at 45 and shows 44 after the first tick; the colour is white
// down to 11 and green from 10. The tick that reaches 0 ends the level.
void GameManager::GameTimerCounter() {
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  localTimer_ -= 1;
  dialog.RefreshTimer(localTimer_, localTimer_ >= 11 ? engine::Color::white() : engine::Color::green());
  if (localTimer_ > 0) return;
  // Without a name this drops every pending call of this object, not just the clock, which would
  // otherwise go on below zero.
  CancelInvoke();
  // The clock decides, not a revive offer still open (closing it early changes nothing).
  if (ReviveObject) ReviveObject->SetActive(false);
  dialog.RefreshTimer(localTimer_, engine::Color::green());
  // Reaching the goal exactly is enough: in level 5, 900 points complete the level and 899 fail
  // it. GameOver returns early while the revive dialog is showing, so the dialog has to be hidden
  // before this point.
  if (points_ < scoreMilestone_) {
    GameOver();
  } else {
    LevelComplete();
  }
}

// The enum value is the index into kBallPoints, so smaller balls earn more: 225 for S, 100 for Xl.
// A value outside the table earns nothing.
void GameManager::CheckChiildCount(BallSize _balltype) {
  const auto index = static_cast<std::int32_t>(_balltype);
  if (index < 0 || index >= static_cast<std::int32_t>(kBallPoints.size())) return;
  AddPoints(kBallPoints[static_cast<size_t>(index)]);
}

void GameManager::AddPoints(int pointsToAdd) {
  points_ = SaturatingAdd(points_, pointsToAdd);
  // The sum is updated first, so the hit that crosses the goal counts for the stars too. In level
  // 7, 4400 points plus an M hit make 4575, past the goal of 4500 and the third star at 4550.
  // Later hits may call LevelComplete again, which ignores them.
  if (leveltype_ == LevelTypes::Endless && !online && points_ >= scoreMilestone_) LevelComplete();
  InGameDialogModel::Instance().RefreshPoints();
}

void GameManager::SubtractPoints(int pointsToAdd) {
  if (points_ >= 1) {
    // Widened to 64 bits before the sign change, because negating the lowest 32-bit value would
    // overflow.
    points_ = SaturatingAdd(points_, -static_cast<std::int64_t>(pointsToAdd));
    InGameDialogModel::Instance().RefreshPoints();
  } else {
    points_ = 0;
  }
}

// Every fifth call sets the flag and restarts the count: from 0, calls one to four leave it false,
// the fifth sets it and the sixth clears it again.
void GameManager::AddCoinsAppearance() {
  coinsAppear_ += 1;
  if (coinsAppear_ >= 5) {
    doescoininstantiate_ = true;
    coinsAppear_ = 0;
  } else {
    doescoininstantiate_ = false;
  }
}

void GameManager::ResetGame() {
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  points_ = 0;
  dialog.RefreshPoints();
  if (dialog.FinalResultMsg) dialog.FinalResultMsg->SetText("");
  // `list` holds the records SaveResult just updated, so the new stars count.
  CountWorldStars();
  SoundManager& sound = SoundManager::Instance();
  sound.PlayBackGround(sound.MenuSound);
  dialog.RefreshTimer(timeMileStone_, engine::Color::white());
}
