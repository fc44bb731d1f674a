#include "Scripts/Controllers/UIController.h"

#include <string>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

template <class T>
void SetActive(const engine::Ref<T>& part, bool active) {
  if (part) part->gameObject().SetActive(active);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void UIController::Start() {
  using engine::PlayerPrefs;
  SetActive(_inGameDialogModel, false);
  SetActive(_endGameDialogModel, false);
  SetActive(_worldselectionDialogModel, false);
  SetActive(_mainMenuDialogModel, true);
  if (Environments.size() >= 2) {
    SetActive(Environments[0], true);
    SetActive(Environments[1], false);
  }
  RefrshCoins();
  if (!PlayerPrefs::HasKey(Constants::Key_Controller)) {
    PlayerPrefs::SetInt(Constants::Key_Controller, 1);
    PlayerPrefs::SetString(Constants::Key_Music, Constants::Value_ON);
    PlayerPrefs::SetString(Constants::Key_Sound, Constants::Value_ON);
  }
  controllers = PlayerPrefs::GetInt(Constants::Key_Controller);
  getmusic = PlayerPrefs::GetString(Constants::Key_Music);
  getsound = PlayerPrefs::GetString(Constants::Key_Sound);
  if (SoundText) SoundText->SetText(getsound);
  if (MusicText) MusicText->SetText(getmusic);
  // Anything but "ON" counts as off.
  _isMusic = getmusic == Constants::Value_ON;
  _isSound = getsound == Constants::Value_ON;
  checkController();
  SoundManager::Instance().SetSoundManager();
}

void UIController::checkController() {
  if (controllers == 1) {
    if (Tilttext) Tilttext->SetText("SideButtons ");
    _CT = Constants::controllerType::TouchToMove;
  } else if (controllers == 0) {
    if (Tilttext) Tilttext->SetText("BUTTONS");
    _CT = Constants::controllerType::Buttons;
  }
}

void UIController::RefrshCoins() {
  if (engine::Text* label = CoinsTxt.get()) {
    label->SetText("x" + std::to_string(engine::PlayerPrefs::GetInt(Constants::Coins, 0)));
  }
}

void UIController::PlayClick() {
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(sound.ButtonClick);
}

void UIController::MenuOpen(engine::GameObject* toOpen) {
  if (toOpen) toOpen->SetActive(true);
  PlayClick();
}

void UIController::MenuClose(engine::GameObject* toClose) {
  if (toClose) toClose->SetActive(false);
  PlayClick();
}

void UIController::BackButtons(engine::GameObject* toClose) {
  GameManager::Instance().UnLoadLevel();
  if (toClose) toClose->SetActive(false);
  PlayClick();
}

void UIController::WorldSelecionOpen(engine::GameObject* _world) {
  world = _world;
  if (_world) _world->SetActive(true);
  PlayClick();
}

void UIController::WorldSelecionOpen() {
  engine::Log::Debug(world ? world->name() : std::string());
  SetActive(world, true);
  if (Environments.size() >= 2) {
    SetActive(Environments[0], true);
    SetActive(Environments[1], false);
  }
  SetActive(InsufficientCoinPanel, false);
  SetActive(coinframe, false);
  PlayClick();
}

void UIController::SetLevelValue(int _levelID) {
  engine::Time::SetTimeScale(1);
  LevelNumber = _levelID;
  // The comic before level 1 is not shown yet: every level starts at once.
  StartLevel();
}

void UIController::StartLevel() {
  SetActive(DialogModel, true);
  SetActive(coinframe, true);
  GameManager::Instance().GetLevelDetails(LevelNumber);
  ::InGameDialogModel::Instance().SetStartLevelScreen();
}

void UIController::OnlinePlay() {
  SetActive(DialogModel, true);
  SetActive(coinframe, true);
  engine::Time::SetTimeScale(1);
  ::InGameDialogModel::Instance().SetOnlineScreen();
  GameManager::Instance().SetOnlineLevel();
}
