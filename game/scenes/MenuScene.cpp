#include "scenes/MenuScene.h"

#include "DailyMission.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "scenes/LevelArt.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/MenuShopAdverts.h"
#include "scenes/ParticleRig.h"
#include "scenes/PlayKeys.h"

void BuildMenuScene(engine::Scene&) {
  using engine::GameObject;
  // DataController first: the others read the progress on their first frame.
  GameObject::Create("DataController")->AddComponent<DataController>();
  // The one camera of the game, at the centre of the field: the level is drawn through it too.
  GameObject::Create("Main Camera")->AddComponent<engine::Camera>();

  GameManager& game = GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameObject::Create("DailyMission")->AddComponent<DailyMission>();
  UIController& ui = GameObject::Create("UIController")->AddComponent<UIController>();
  ui.gameObject().AddComponent<level_scene::LevelArtPreparer>();
  GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  BuildParticleController(nullptr);
  GameObject::Create("PlayServices")->AddComponent<PlayServices>();
  menu_scene::BuildAdverts();

  // The HUD's object is the in-game dialog the menu controller opens for each level.
  InGameDialogModel& hud = GameObject::Create("InGameDialogModel")->AddComponent<InGameDialogModel>();
  ui.DialogModel = &hud.gameObject();
  ui._inGameDialogModel = &hud;

  menu_scene::BuildScenery(ui, hud);
  menu_scene::BuildMenuPanels(ui);
  menu_scene::BuildHud(hud);
  game.ReviveObject = menu_scene::BuildReviveDialog();
  menu_scene::BuildCoinCanvas(ui);
  menu_scene::BuildComic(ui);
  menu_scene::BuildLoadingOverlay(ui);
  menu_scene::BuildPlayKeys();
}
