#include "scenes/MenuScene.h"

#include <string>
#include <string_view>

#include "DailyMission.h"
#include "RevivePotion.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Ref;

GameObject* Child(std::string name, GameObject& parent, bool active = true) {
  GameObject* object = GameObject::Create(std::move(name), &parent.transform());
  object->SetActive(active);
  return object;
}

engine::Text* Label(std::string name, GameObject& parent, std::string_view text, bool active = true) {
  return &Child(std::move(name), parent, active)->AddComponent<engine::Text>(text);
}

// Entry 0: no charge held; entry 1: switched on, with its button; entry 2: held, not switched on.
std::vector<Ref<GameObject>> ChargeControl(const std::string& name, GameObject& parent) {
  std::vector<Ref<GameObject>> entries;
  for (int i = 0; i < 3; ++i) entries.emplace_back(Child(name + std::to_string(i), parent, i == 2));
  entries[1]->AddComponent<engine::Button>();
  return entries;
}

void BuildUIController() {
  GameObject* object = GameObject::Create("UIController");
  UIController& ui = object->AddComponent<UIController>();
  ui.Environments = {Child("TownBackground", *object), Child("SnowVillageBackground", *object, false)};
  ui.coinframe = Child("coinframe", *object);
  ui.CoinsTxt = Label("CoinsTxt", *ui.coinframe, "x0");
  ui.InsufficientCoinPanel = Child("InsufficientCoinPanel", *object, false);
}

void BuildInGameDialog() {
  GameObject* object = GameObject::Create("InGameDialogModel");
  InGameDialogModel& dialog = object->AddComponent<InGameDialogModel>();
  dialog.StartScreen = Child("StartScreen", *object, false);
  dialog.OnlineScreen = Child("OnlineScreen", *object, false);
  dialog.OnlineScore = Label("OnlineScore", *dialog.OnlineScreen, "", false);
  dialog.playbutton = Child("playbutton", *dialog.OnlineScreen);
  dialog.playbutton->AddComponent<engine::Button>();
  dialog.SpreadSelections = ChargeControl("SpreadSelections", *object);
  dialog.ShieldSelection = ChargeControl("ShieldSelection", *object);
  dialog.PointsText = Label("PointsText", *object, "0000");
  dialog.TimerFrame = Child("TimerFrame", *object, false);
  dialog.TimerText = Label("TimerText", *dialog.TimerFrame, "0");
  dialog.EndGamePanel = Child("EndGamePanel", *object, false);
  dialog.FinalResultMsg = Label("FinalResultMsg", *dialog.EndGamePanel, "", false);
}

}  // namespace

void BuildMenuScene(engine::Scene&) {
  // DataController first: the others read the progress on their first frame.
  GameObject::Create("DataController")->AddComponent<DataController>();

  GameObject* revive = GameObject::Create("ReviveObject");
  RevivePotion& potion = revive->AddComponent<RevivePotion>();
  GameObject* ring = Child("ReviveImage", *revive);
  engine::Image& image = ring->AddComponent<engine::Image>();
  image.type = engine::ImageType::Filled;
  image.fillMethod = engine::FillMethod::Radial360;
  potion.ReviveImage = &image;
  revive->SetActive(false);

  GameObject::Create("GameManager")->AddComponent<GameManager>().ReviveObject = revive;
  GameObject::Create("DailyMission")->AddComponent<DailyMission>();
  BuildUIController();
  BuildInGameDialog();
  GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  GameObject::Create("PlayServices")->AddComponent<PlayServices>();
}
