/*
 * Runs the menu side of the game: it loads the settings into flags and labels, switches panels,
 * sells charges and leads a level choice into play. Each setting lives in three places, the
 * member, the label and the preference store, and a change updates them together before the store
 * is saved. A chosen level goes from SetLevelValue straight to StartLevel, or first through the
 * comic, whose pages Update turns until EndComic starts the level. Scene references are mostly
 * checked before use, so a scene without some panel or label still works.
 */
#include "Scripts/Controllers/UIController.h"

#include <string>

#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"

namespace {

// An unset reference is skipped, so callers need no check of their own.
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
  // The controller key alone marks a first start. If it is missing, music and sound are written as
  // ON too, even if they had stored values.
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
  // Comes after both flags are set, because SetSoundManager reads _isMusic and _isSound back from
  // this object.
  SoundManager::Instance().SetSoundManager();
}

// Turns the number into the label and the scheme the game uses. A value other than 0 or 1 leaves
// both as they were.
void UIController::checkController() {
  if (controllers == 1) {
    if (Tilttext) Tilttext->SetText("SideButtons ");
    _CT = Constants::controllerType::TouchToMove;
  } else if (controllers == 0) {
    if (Tilttext) Tilttext->SetText("BUTTONS");
    _CT = Constants::controllerType::Buttons;
  }
}

// g++ 12 sees an overlapping copy in "x" + std::string once it is inlined here; there is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void UIController::RefrshCoins() {
  if (engine::Text* label = CoinsTxt.get()) {
    // With no stored count the default of 0 gives "x0".
    label->SetText("x" + std::to_string(engine::PlayerPrefs::GetInt(Constants::Coins, 0)));
  }
}
#pragma GCC diagnostic pop

// The click shares the single effects source, so it cuts off an effect that is still playing.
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
  // The results' count-up belongs to the level being left; it must not run on into the next one.
  if (::InGameDialogModel::IsInitialized()) ::InGameDialogModel::Instance().FinishCountUp();
  GameManager::Instance().UnLoadLevel();
  if (toClose) toClose->SetActive(false);
  PlayClick();
}

void UIController::WorldSelecionOpen(engine::GameObject* _world) {
  // Remembered even when null, which leaves the other overload with no screen to reopen.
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

void UIController::ControllerClick() {
  PlayClick();
  // 1 goes to 0 and 0 to 1; a stray stored value such as 5 also lands on 0, so one press brings it
  // back into range.
  controllers = controllers + 1 >= 2 ? 0 : controllers + 1;
  checkController();
  engine::PlayerPrefs::SetInt(Constants::Key_Controller, controllers);
  engine::PlayerPrefs::Save();
}

void UIController::IsMusic() {
  _isMusic = !_isMusic;
  PlayClick();
  SoundManager& sound = SoundManager::Instance();
  const char* value = _isMusic ? Constants::Value_ON : Constants::Value_OFF;
  if (MusicText) MusicText->SetText(value);
  engine::PlayerPrefs::SetString(Constants::Key_Music, value);
  // Switched off, the music keeps playing at volume 0.
  if (_isMusic) sound.BackgroundMusic.Play();
  // Takes the volume from _isMusic, so the flag has to be flipped before this call.
  sound.SetSoundManager();
  engine::PlayerPrefs::Save();
}

void UIController::IsSound() {
  _isSound = !_isSound;
  // The click starts on the same source whose volume is set below, so the new setting applies to
  // this click as well.
  PlayClick();
  const char* value = _isSound ? Constants::Value_ON : Constants::Value_OFF;
  if (SoundText) SoundText->SetText(value);
  engine::PlayerPrefs::SetString(Constants::Key_Sound, value);
  SoundManager::Instance().SetSoundManager();
  engine::PlayerPrefs::Save();
}

// The price is flat, whatever `_amount` is: 50 coins are enough and leave 0, while 49 open the
// panel and change nothing. The shield display is refreshed in both cases.
void UIController::BuyShield(int _amount) {
  DataController& data = DataController::Instance();
  if (data.GetUpgradeData(UpgradesData::E_coins) >= kChargePrice) {
    data.AddUpgradeData(-kChargePrice, _amount, 0);
  } else {
    SetActive(InsufficientCoinPanel, true);
  }
  if (::InGameDialogModel::IsInitialized()) ::InGameDialogModel::Instance().RefreshShieldUI();
}

// Works as BuyShield does, with the charges passed as the third argument instead of the second.
void UIController::BuyFires(int _amount) {
  DataController& data = DataController::Instance();
  if (data.GetUpgradeData(UpgradesData::E_coins) >= kChargePrice) {
    data.AddUpgradeData(-kChargePrice, 0, _amount);
  } else {
    SetActive(InsufficientCoinPanel, true);
  }
  if (::InGameDialogModel::IsInitialized()) ::InGameDialogModel::Instance().RefreshFireUI();
}

void UIController::SetLevelValue(int _levelID) {
  engine::Time::SetTimeScale(1);
  // Kept in a member because the comic may delay the start by many frames; StartLevel reads it
  // from here.
  LevelNumber = _levelID;
  // The comic needs the frame entry and at least one page; with fewer entries level 1 starts at
  // once and _done stays false.
  if (_levelID == 1 && !_done && Comics.size() >= 2) {
    _iscomic = true;
    _done = true;
    comicOpenedFrame_ = engine::Time::frameCount();
    // Update puts itself to rest while no comic shows, so without this call the pages would not
    // react to presses.
    WakeUpdates();
    SetActive(Comics[0], true);
    if (comicnumber >= 0 && static_cast<size_t>(comicnumber) < Comics.size()) {
      SetActive(Comics[static_cast<size_t>(comicnumber)], true);
    }
    return;
  }
  StartLevel();
}

void UIController::Update() {
  if (!_iscomic) {
    RestUpdates();  // until a comic opens
    return;
  }
  if (comicOpenedFrame_ == engine::Time::frameCount()) return;
  // Once per frame, not per physics step: a frame holding two steps must not turn two pages.
  using engine::Input;
  using engine::Key;
  if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return) ||
      Input::GetKeyDown(Key::PadA)) {
    TurnComicPage();
  }
}

// With four entries the pages are 1 to 3: the first press hides 1 and shows 2, the second shows 3,
// and the third makes comicnumber 4 and ends the comic. Entry 0 is not touched here, since
// comicnumber - 1 is at least 1.
void UIController::TurnComicPage() {
  comicnumber += 1;
  if (comicnumber >= static_cast<int>(Comics.size())) {
    EndComic();
    return;
  }
  SetActive(Comics[static_cast<size_t>(comicnumber - 1)], false);
  SetActive(Comics[static_cast<size_t>(comicnumber)], true);
}

void UIController::EndComic() {
  // The last page turn and the skip button both lead here; the flag lets only the first call
  // through, so the level is not started twice.
  if (!_iscomic) return;
  for (const auto& page : Comics) SetActive(page, false);
  _iscomic = false;
  StartLevel();
}

// Shared end of both paths from SetLevelValue, which has already set the time scale and
// LevelNumber. The level details are fetched before the dialog sets its start screen.
void UIController::StartLevel() {
  SetActive(LoadingOverlay, false);
  SetActive(DialogModel, true);
  SetActive(coinframe, true);
  GameManager::Instance().GetLevelDetails(LevelNumber);
  ::InGameDialogModel::Instance().SetStartLevelScreen();
}

// Skips LevelNumber and the comic, and sets the time scale itself because SetLevelValue is not
// involved. Here the dialog's screen is set before the GameManager call, the reverse of
// StartLevel.
void UIController::OnlinePlay() {
  SetActive(LoadingOverlay, false);
  SetActive(DialogModel, true);
  SetActive(coinframe, true);
  engine::Time::SetTimeScale(1);
  ::InGameDialogModel::Instance().SetOnlineScreen();
  GameManager::Instance().SetOnlineLevel();
}

void UIController::OpenURL(const std::string& _link) {
  PlayClick();
  const engine::Renderer* renderer = engine::Renderer::Current();
  // Having no renderer at all counts as headless.
  if (!renderer || renderer->headless()) {
    // No desktop to open it on: a script or a test only sees what would have been opened.
    if (engine::Application::IsWebLink(_link)) {
      engine::Log::Info("OpenURL " + _link + " (headless: not opened)");
    } else {
      engine::Log::Error("refused to open \"" + _link + "\": only http:// and https:// links are opened");
    }
    return;
  }
  engine::Application::OpenURL(_link);
}

void UIController::ExitGame() {
  PlayClick();
  engine::PlayerPrefs::Save();
  engine::Application::Quit();
}
