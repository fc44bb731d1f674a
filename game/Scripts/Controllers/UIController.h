#pragma once
// The menu controller: sets the dialogs up when the menu starts, keeps the control scheme, music
// and sound settings in the preference store, shows the coin count, opens and closes panels and a
// world's level screen, and starts a level or a duel.
// Before level 1 is first chosen in a run, a short comic comes first; each press turns one page.
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Controllers/Constants.h"
#include "Scripts/Models/UI/EndGameDialogModel.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Models/UI/MainMenuDialogModel.h"
#include "Scripts/Models/UI/WorldSelectionDialogModel.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UIController : public SceneSingleton<UIController> {
 public:
  // Entry 0 the town world's menu background, entry 1 the snow village's.
  std::vector<engine::Ref<engine::GameObject>> Environments;
  // Entry 0 stays up for the whole comic; entries 1 onwards are its pages.
  std::vector<engine::Ref<engine::GameObject>> Comics;
  engine::Ref<engine::Text> CoinsTxt;
  // The in-game dialog's object, activated when a level or a duel starts.
  engine::Ref<engine::GameObject> DialogModel;
  engine::Ref<engine::GameObject> coinframe;
  engine::Ref<engine::GameObject> InsufficientCoinPanel;
  // Shown as the app starts; a level or a duel started meanwhile takes the screen at once.
  engine::Ref<engine::GameObject> LoadingOverlay;
  std::int32_t controllers = 1;
  engine::Ref<engine::Text> Tilttext;
  Constants::controllerType _CT = Constants::controllerType::TouchToMove;
  bool _isMusic = true;
  engine::Ref<engine::Text> MusicText;
  bool _isSound = true;
  engine::Ref<engine::Text> SoundText;
  // The four dialogs (the class names are qualified: the properties below share them).
  engine::Ref<::MainMenuDialogModel> _mainMenuDialogModel;
  engine::Ref<::WorldSelectionDialogModel> _worldselectionDialogModel;
  engine::Ref<::InGameDialogModel> _inGameDialogModel;
  engine::Ref<::EndGameDialogModel> _endGameDialogModel;

  ::MainMenuDialogModel* MainMenuDialogModel() const { return _mainMenuDialogModel.get(); }
  ::WorldSelectionDialogModel* WorldDialogModel() const { return _worldselectionDialogModel.get(); }
  ::InGameDialogModel* InGameDialogModel() const { return _inGameDialogModel.get(); }
  ::EndGameDialogModel* EndGameDialogModel() const { return _endGameDialogModel.get(); }

  void Awake() override { SetInstance(this); }
  // Menu start: dialogs, background, coins, the stored settings (written at the first start).
  void Start() override;
  // Turns the comic's pages.
  void Update() override;

  // "x" followed by the stored coin count.
  void RefrshCoins();
  // Each buys `_amount` charges for 50 coins, or shows the insufficient-coins panel.
  void BuyShield(int _amount);
  void BuyFires(int _amount);
  // Switches between the side buttons (1) and the buttons scheme (0), stored at once.
  void ControllerClick();
  void IsMusic();
  void IsSound();
  void MenuOpen(engine::GameObject* toOpen);
  void MenuClose(engine::GameObject* toClose);
  // Leaves the level, then closes `toClose`.
  void BackButtons(engine::GameObject* toClose);
  // Remembers and opens a world's level screen.
  void WorldSelecionOpen(engine::GameObject* _world);
  // Reopens the remembered level screen, on the town background.
  void WorldSelecionOpen();
  void SetLevelValue(int _levelID);
  // The command line goes straight to the level: the comic counts as shown for this run.
  void SkipComic() { _done = true; }
  // The comic's skip button: the rest of the comic is left out and the level starts.
  void EndComic();
  void OnlinePlay();
  // Opens an http or https link in the desktop's browser; anything else is refused. Headless, the
  // link is only logged.
  void OpenURL(const std::string& _link);
  // Ends the app: the store is flushed, then the frame loop stops.
  void ExitGame();

  // The level screen WorldSelecionOpen() reopens.
  engine::GameObject* rememberedWorld() const { return world.get(); }
  std::int32_t chosenLevel() const { return LevelNumber; }
  bool comicShowing() const { return _iscomic; }
  std::int32_t comicPage() const { return comicnumber; }

  static constexpr int kChargePrice = 50;

 private:
  void StartLevel();
  void checkController();
  void PlayClick();
  void TurnComicPage();

  engine::Ref<engine::GameObject> world;
  std::string getmusic;
  std::string getsound;
  bool _iscomic = false;
  bool _done = false;
  std::int32_t comicnumber = 1;
  std::int32_t LevelNumber = 0;
  // The frame the comic opened in: the press that chose the level is not a page turn.
  long long comicOpenedFrame_ = -1;
};
