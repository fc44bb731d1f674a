#pragma once
// The menu scene is built in parts, one file each: the scenery of both worlds, the menu panels
// (main menu, world selection, the two level screens), the in-level HUD, the revive dialog and the
// coin frame. The menu controller and the HUD are created first so the parts can wire into them.
#include "engine/core/GameObject.h"

class UIController;
class InGameDialogModel;

namespace menu_scene {

// Canvases, back to front.
constexpr int kMenuOrder = 0;
constexpr int kHudOrder = 10;
constexpr int kReviveOrder = 20;
constexpr int kCoinOrder = 30;

// Sky and four layers per world; UIController::Environments and the HUD's layer lists.
void BuildScenery(UIController& ui, InGameDialogModel& hud);
// Main menu, world selection and the 30 level buttons.
void BuildMenuPanels(UIController& ui);
// The HUD on the InGameDialogModel's object (`hud`), which is the UIController's DialogModel.
void BuildHud(InGameDialogModel& hud);
// The revive dialog (inactive), for GameManager::ReviveObject.
engine::GameObject* BuildReviveDialog();
// The coin frame and the insufficient-coins panel, above everything.
void BuildCoinCanvas(UIController& ui);

// Screens the command line and the autoplay bot find by name.
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kWorldSelection = "WorldSelection";
// The level screen of the world that holds `level` (1 to 30).
const char* LevelScreenName(int level);

}  // namespace menu_scene
