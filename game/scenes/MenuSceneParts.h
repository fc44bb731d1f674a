#pragma once
// The menu scene is built in parts, one file each: the scenery of both worlds, the menu panels
// (main menu, world selection, the two level screens), the in-level HUD, the revive dialog and the
// coin frame. The menu controller and the HUD are created first so the parts can wire into them.
#include "engine/core/GameObject.h"

class UIController;
class InGameDialogModel;

namespace menu_scene {

// Canvases, back to front. The coin frame sits just above the menu screens and below every
// dialog, so it dims with the rest under one.
constexpr int kMenuOrder = 0;
constexpr int kCoinOrder = 5;
constexpr int kHudOrder = 10;
constexpr int kReviveOrder = 20;
constexpr int kDialogOrder = 40;
constexpr int kAlertOrder = 45;
constexpr int kComicOrder = 50;
constexpr int kLoadingOrder = 60;

// Sky and four layers per world; UIController::Environments and the HUD's layer lists.
void BuildScenery(UIController& ui, InGameDialogModel& hud);
// Main menu, world selection and the 30 level buttons; the settings, shop and daily missions
// panels the main menu opens.
void BuildMenuPanels(UIController& ui);
// Each on the dialogs canvas `canvas`, inactive: the panel's dimmed full-screen layer, which is
// what MenuOpen and MenuClose switch. Each has a close button that the back key presses too.
engine::GameObject* BuildSettingsPanel(UIController& ui, engine::GameObject& canvas);
engine::GameObject* BuildShopPanel(UIController& ui, engine::GameObject& canvas);
engine::GameObject* BuildDailyMissionPanel(engine::GameObject& canvas);
// The loading overlay over everything as the app starts; UIController::LoadingOverlay.
void BuildLoadingOverlay(UIController& ui);
// The comic shown before level 1: the backdrop and its pages, UIController::Comics.
void BuildComic(UIController& ui);
// The HUD on the InGameDialogModel's object (`hud`), which is the UIController's DialogModel.
void BuildHud(InGameDialogModel& hud);
// The revive dialog (inactive), for GameManager::ReviveObject.
engine::GameObject* BuildReviveDialog();
// The coin frame, and the insufficient-coins panel above the menu's dialogs.
void BuildCoinCanvas(UIController& ui);

// Screens the command line and the autoplay bot find by name.
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kWorldSelection = "WorldSelection";
// The level screen of the world that holds `level` (1 to 30).
const char* LevelScreenName(int level);

}  // namespace menu_scene
