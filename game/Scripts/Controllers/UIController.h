#pragma once
// The menu controller: sets the dialogs up when the menu starts, keeps the control scheme, music
// and sound settings in the preference store, shows the coin count, opens and closes panels and a
// world's level screen, and starts a level or a duel.
//
// Not here yet: the comic before level 1 (a level starts at once), the charge shop, the settings
// switches and the links.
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
  engine::Ref<engine::Text> CoinsTxt;
  // The in-game dialog's object, activated when a level or a duel starts.
  engine::Ref<engine::GameObject> DialogModel;
  engine::Ref<engine::GameObject> coinframe;
  engine::Ref<engine::GameObject> InsufficientCoinPanel;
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

  // "x" followed by the stored coin count.
  void RefrshCoins();
  void MenuOpen(engine::GameObject* toOpen);
  void MenuClose(engine::GameObject* toClose);
  // Leaves the level, then closes `toClose`.
  void BackButtons(engine::GameObject* toClose);
  // Remembers and opens a world's level screen.
  void WorldSelecionOpen(engine::GameObject* _world);
  // Reopens the remembered level screen, on the town background.
  void WorldSelecionOpen();
  void SetLevelValue(int _levelID);
  void OnlinePlay();

  // The level screen WorldSelecionOpen() reopens.
  engine::GameObject* rememberedWorld() const { return world.get(); }
  std::int32_t chosenLevel() const { return LevelNumber; }

 private:
  void StartLevel();
  void checkController();
  void PlayClick();

  engine::Ref<engine::GameObject> world;
  std::string getmusic;
  std::string getsound;
  std::int32_t LevelNumber = 0;
};
