// How a level ends (completion, failure, a duel's end), pause, saving the result and leaving.
#include <string>

#include "DailyMission.h"
#include "GPGSIds.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/Layers.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "replay/RunRecording.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The charge controls' "switched on" state (entry 1) carries the button a pause locks.
void SetChargeButtonsInteractable(const InGameDialogModel& dialog, bool interactable) {
  for (const auto* selection : {&dialog.ShieldSelection, &dialog.SpreadSelections}) {
    if (selection->size() < 2 || !(*selection)[1]) continue;
    if (auto* button = (*selection)[1]->GetComponent<engine::Button>()) button->SetInteractable(interactable);
  }
}

}  // namespace

void GameManager::LevelComplete() {
  if (isgameended) return;  // a level ends once
  CancelInvoke("GameTimerCounter");
  // A shot still in flight can clear the level while the player is down: the offer lapses.
  SetActive(ReviveObject, false);
  isgameended = true;
  score_ = points_;
  if (points_ >= star1Milestone_) star_ = 1;
  if (points_ >= star2Milestone_) star_ = 2;
  if (points_ >= star3Milestone_) star_ = 3;
  if (points_ < star1Milestone_) star_ = 0;
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(star_ == 3 ? sound._winwithThreeStars : sound._bonus);
  LevelManager::Instance().DisableObjectOnComplete();
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  dialog.IsLevelcomplete = true;
  if (dialog.FinalResultMsg) dialog.FinalResultMsg->SetText("Level Complete");
  DailyMission::Instance().UnlockAchievements(DailyGoalsTasks::getScore, score_);
  dialog.SetEndGamePanel();
  timeBasedLevels_ = false;
  SaveResult();
  RecordRunEnd("completed");
}

void GameManager::GameOver() {
  // A level ends once; and while the revive dialog is open, the player's death waits for it.
  if (isgameended || ReviveDialogOpen()) return;
  CancelInvoke("GameTimerCounter");
  isgameended = true;
  score_ = points_;
  LevelManager::Instance().DisableObjectOnComplete();
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  dialog.IsLevelcomplete = false;
  if (dialog.FinalResultMsg) dialog.FinalResultMsg->SetText("Level Failed");
  engine::Log::Info("Level Failed: Level ID: " + std::to_string(LevelId) +
                    " Score: " + std::to_string(points_));
  dialog.SetEndGamePanel();
  SoundManager& sound = SoundManager::Instance();
  sound.StopBackGround(sound.GamePlaySound, false);
  sound.PlaySoundFx(sound.GameOver);
  DailyMission& missions = DailyMission::Instance();
  missions.UnlockAchievements(DailyGoalsTasks::getScore, score_);
  missions.UnlockAchievements(DailyGoalsTasks::playtotalgame, 1);
  RecordRunEnd("failed");
}

void GameManager::OnlineGameOver() {
  CancelInvoke("GameTimerCounter");
  LevelManager::Instance().DisableObjectOnComplete();
  SoundManager& sound = SoundManager::Instance();
  sound.StopBackGround(sound.GamePlaySound, false);
  sound.PlaySoundFx(sound.GameOver);
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  SetActive(dialog.OnlineScreen, true);
  if (dialog.OnlineScore) {
    dialog.OnlineScore->gameObject().SetActive(true);
    dialog.OnlineScore->SetText("Score: " + std::to_string(points_));
  }
  SetActive(dialog.playbutton, false);
  SetActive(ReviveObject, false);
  engine::UISystem::SetNavigationEnabled(true);
  engine::Log::Debug(std::to_string(points_));
  PlayServices::Instance().ScorePost(points_, GPGSIds::leaderboard_leaderboard_highscore);
  dialog.ShowDuelResult(points_);
  DailyMission::Instance().UnlockAchievements(DailyGoalsTasks::PlayDuel, 1);
  RecordRunEnd("duel");
}

void GameManager::SaveResult() {
  list = DataController::Instance().Get_Data();
  for (const auto& record : list) {
    if (record->LevelID() == LevelId) playersavedstar_ = record->Stars();
  }
  // The saved stars never go down.
  if (playersavedstar_ < star_) playersavedstar_ = star_;
  engine::Log::Debug("PlayerSavedStar:" + std::to_string(playersavedstar_));
  engine::Log::Info("Saving Data: Level ID: " + std::to_string(LevelId) +
                    " Timer: " + std::to_string(localTimer_) + " Score: " + std::to_string(points_) +
                    " Stars: " + std::to_string(playersavedstar_));
  DataController::Instance().Data_Set(LevelId, static_cast<float>(localTimer_), points_, true,
                                      playersavedstar_);
}

void GameManager::PlayGame() {
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(sound.ButtonClick);
  UIController& ui = UIController::Instance();
  SetActive(ui.InsufficientCoinPanel, false);
  SetActive(ui.coinframe, false);
  engine::Time::SetTimeScale(1);
  paused_ = false;
  InGameDialogModel::Instance().SetPause(false);
  // The on-screen controls appear half a second after play starts.
  Invoke("openPlayerPool", 0.5);
}

void GameManager::openPlayerPool() {
  // A level left before this ran has no controller any more (UnLoadLevel also cancels the call).
  if (PoolingPlayerController::IsInitialized()) PoolingPlayerController::Instance().SetControllerUI();
}

void GameManager::Pause() {
  InGameDialogModel& dialog = InGameDialogModel::Instance();
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  if (engine::Time::timeScale() > 0) {
    _savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    paused_ = true;
    dialog.SetPause(true);
    player.HideControllers();
    SetChargeButtonsInteractable(dialog, false);
  } else {
    engine::Time::SetTimeScale(_savedTimeScale);
    SetActive(player.Controller, true);
    paused_ = false;
    dialog.SetPause(false);
    SetChargeButtonsInteractable(dialog, true);
  }
}

void GameManager::SetTimeScale(float newTimeScale) {
  _savedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(newTimeScale);
}

void GameManager::ResetTimeScale() {
  engine::Time::SetTimeScale(_savedTimeScale);
}

void GameManager::UnLoadLevel() {
  RecordRunEnd("left");  // nothing when the run has already ended
  CancelInvoke("GameTimerCounter");
  CancelInvoke("openPlayerPool");
  // Leaving from the pause screen ends the pause with the level: otherwise the next play button
  // would take the resume path (no PlayGame, no controls) and the menu would stand frozen.
  if (paused_) engine::Time::SetTimeScale(_savedTimeScale);
  paused_ = false;
  if (engine::Time::timeScale() <= 0) engine::Time::SetTimeScale(1);
  ResetGame();
  isrevive = false;
  // Undo a shield's pass-through that may still be in force.
  Layers::IgnoreLayerCollision(kBallLayer, kPlayerLayer, false);
  Layers::IgnoreLayerCollision(kBlockLayer, kPlayerLayer, false);
  SetChargeButtonsInteractable(InGameDialogModel::Instance(), true);
  SetActive(UIController::Instance().coinframe, true);
  isgameended = false;
  engine::SceneManager::UnloadSceneAsync(kLevelSceneIndex);
  SetActive(ReviveObject, false);
  engine::UISystem::SetNavigationEnabled(true);
}

bool GameManager::ReviveDialogOpen() const {
  const engine::GameObject* offer = ReviveObject.get();
  return offer && offer->activeInHierarchy();
}

bool GameManager::OfferRevive() {
  if (isrevive || online || isgameended || !ReviveObject) return false;
  ReviveObject->SetActive(true);
  return true;
}
