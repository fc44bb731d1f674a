// The menu's own panels: the main menu, the world selection and each world's 15 level buttons;
// the settings, shop and daily missions panels the main menu opens sit on a canvas of their own.
#include <functional>
#include <string>
#include <utility>

#include "Scripts/Common/LevelSelectorDetails.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/MainMenuDialogModel.h"
#include "Scripts/Models/UI/MinorDialogModels.h"
#include "Scripts/Models/UI/WorldSelectionDialogModel.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/ui/Canvas.h"
#include "scenes/LevelArt.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Ref;
using namespace ui_kit;

constexpr int kLevelsPerWorld = 15;
constexpr const char* kLevelScreens[2] = {"World1Levels", "World2Levels"};

// Carries the dialogs to BuildMainMenu, whose row buttons capture them. They must therefore be
// built before the menu.
struct MenuDialogs {
  GameObject* settings;
  GameObject* shop;
  GameObject* daily;
};

// A round button of the main menu's bottom row, with its caption below it.
void RowButton(GameObject& menu, const std::string& name, int slot, const std::string& icon,
               std::string_view caption, std::function<void()> onClick) {
  // Slots 0 to 4 give -480, -240, 0, 240 and 480, a row centred on the screen. A sixth button
  // would need a new start value to stay centred.
  const float x = -480.0f + 240.0f * static_cast<float>(slot);
  IconButton(name, menu, kCentre, {x, 340}, 150, icon, std::move(onClick));
  Label(name + "Caption", menu, kCentre, {x, 448}, {230, 56}, caption, 36, engine::Color::white(), true);
}

// Builds the first screen and publishes its model in the UI controller, through which the world
// selection's back button and LeaveDuel find their way here.
void BuildMainMenu(UIController& ui, GameObject& canvas, const MenuDialogs& dialogs) {
  GameObject* menu = Fill(kMainMenu, canvas);
  MainMenuDialogModel& model = menu->AddComponent<MainMenuDialogModel>();
  ui._mainMenuDialogModel = &model;
  Icon("Logo", *menu, kTop, {0, 230}, {1100, 275}, "ui/logo.svg");
  const Ref<GameObject> self = menu;
  model.inFront = &TextButton("MainMenuPlayButton", *menu, kCentre, {0, 20}, {460, 140}, "Play", [self] {
    UIController& c = UIController::Instance();
    c.MenuClose(self.get());
    // The world selection is looked up on the press and not captured, because it is built after
    // this menu and its pointer is not yet set while this code runs.
    if (c._worldselectionDialogModel) c.MenuOpen(&c._worldselectionDialogModel->gameObject());
  });
  TextButton("DuelButton", *menu, kCentre, {0, 180}, {460, 140}, "Duel", [self] {
    UIController& c = UIController::Instance();
    c.MenuClose(self.get());
    c.OnlinePlay();
  });
  RowButton(*menu, "LeaderboardButton", 0, "ui/icon_trophy.svg", "Ranks",
            [] { PlayServices::Instance().LeaderBoard_Click(); });
  RowButton(*menu, "AchievementsButton", 1, "ui/icon_medal.svg", "Medals",
            [] { PlayServices::Instance().Achievement_Click(); });
  // Makes a handler that opens one panel. It does not close the main menu as Play and Duel do, so
  // closing the panel leads straight back to it.
  const auto opens = [](GameObject* panel) {
    return [target = Ref<GameObject>(panel)] { UIController::Instance().MenuOpen(target.get()); };
  };
  RowButton(*menu, "DailyMissionButton", 2, "ui/icon_calendar.svg", "Missions", opens(dialogs.daily));
  RowButton(*menu, "ShopButton", 3, "ui/icon_coin.svg", "Shop", opens(dialogs.shop));
  RowButton(*menu, "SettingsButton", 4, "ui/icon_settings.svg", "Settings", opens(dialogs.settings));
}

// The level screens must already exist, as each card takes a Ref to its own. Index 0 is the town
// and 1 the snow village in all the arrays here, and they have to stay in that order.
void BuildWorldSelection(UIController& ui, GameObject& canvas, GameObject* levelScreens[2]) {
  GameObject* screen = Fill(kWorldSelection, canvas, false);
  auto& model = screen->AddComponent<WorldSelectionDialogModel>();
  ui._worldselectionDialogModel = &model;
  Title("WorldSelectionTitle", *screen, {0, 120}, "Choose a world");
  const Ref<GameObject> self = screen;
  const char* names[2] = {"TownWorldButton", "SnowWorldButton"};
  const char* cards[2] = {"ui/world_town.svg", "ui/world_snow.svg"};
  // Points at the model's two fields so that the loop can store each world's label in the right
  // one.
  Ref<engine::Text>* totals[2] = {&model.World1startxt, &model.World2startxt};
  for (int w = 0; w < 2; ++w) {
    const float x = w == 0 ? -360.0f : 360.0f;
    GameObject* card = Rect(names[w], *screen, kCentre, {x, 10}, {600, 400});
    card->AddComponent<engine::Image>(cards[w]);
    const Ref<GameObject> levels = levelScreens[w];
    // The world index is captured by value, so each card keeps its own number after the loop has
    // moved on.
    card->AddComponent<engine::Button>().onClick.AddListener([self, levels, w] {
      UIController& c = UIController::Instance();
      c.MenuClose(self.get());
      c.WorldSelecionOpen(levels.get());
      // The card decides the scenery as well as the level screen: 0 chooses Town, 1 chooses
      // SnowVillage.
      level_scene::LevelArtPreparer::Choose(w == 0 ? LevelEnvironment::Town : LevelEnvironment::SnowVillage);
    });
    GameObject* total = Rect(std::string(names[w]) + "Stars", *screen, kCentre, {x, 280}, {300, 100});
    total->AddComponent<engine::Image>("ui/frame.svg");
    Icon(std::string(names[w]) + "StarIcon", *total, kLeft, {60, 0}, {76, 76}, "ui/star_on.svg");
    engine::Text& label = Label(w == 0 ? "World1startxt" : "World2startxt", *total, kRight, {-100, 0},
                                {170, 80}, "000", 52, engine::Color::white(), true);
    *totals[w] = &label;
  }
  BackButton("WorldSelectionBackButton", *screen, [self] {
    UIController& c = UIController::Instance();
    c.MenuClose(self.get());
    if (c._mainMenuDialogModel) c.MenuOpen(&c._mainMenuDialogModel->gameObject());
  });
}

// Child 0 the number, children 1 to 3 the stars (inactive until earned).
void BuildLevelButton(GameObject& screen, int level, float x, float y) {
  // The order of creation sets the order of the children, so the number has to come first, then
  // the three stars, and the lock after them as child 4. Anything new belongs behind the lock. The
  // image, the button and the details are components and take no child place.
  const std::string name = "LevelButton" + std::to_string(level);
  GameObject* o = Rect(name, screen, kCentre, {x, y}, {190, 190});
  o->AddComponent<engine::Image>("ui/button_round.svg");
  auto& button = o->AddComponent<engine::Button>();
  auto& details = o->AddComponent<LevelSelectorDetails>();
  details.LevelId = level;
  details.LevelIDText =
      &Label(name + "Number", *o, kCentre, {0, -8}, {150, 100}, std::to_string(level), 64, kInk, true);
  for (int s = 1; s <= 3; ++s) {
    // The offsets are -52, 0 and 52, so star 2 sits in the middle.
    engine::Image& star = Icon(name + "Star" + std::to_string(s), *o, kBottom,
                               {static_cast<float>(s - 2) * 52.0f, -6}, {58, 58}, "ui/star_on.svg");
    star.gameObject().SetActive(false);
  }
  // Where the stars would be: a locked level has none yet.
  GameObject& lock = Icon(name + "Lock", *o, kBottom, {0, -14}, {64, 64}, "ui/icon_lock.svg").gameObject();
  lock.SetActive(false);
  details.LockIcon = &lock;
  // Refers to the whole level screen and not to this button, since the press closes the screen
  // before it sets the level.
  const Ref<GameObject> levels = &screen;
  button.onClick.AddListener([levels, level] {
    UIController& c = UIController::Instance();
    c.MenuClose(levels.get());
    c.SetLevelValue(level);
  });
}

// The snow village behind its level screen, drawn as the level's scenery is (the sky and the four
// layers, centred), whatever world the menu's own scenery shows.
void BuildSnowBackdrop(GameObject& screen) {
  GameObject* backdrop = Fill("World2Backdrop", screen);
  // Aspect is not preserved here or for the layers, so each picture fills exactly the size given.
  // The layers are 2880 wide against the sky's 1920, and centring them lets 480 run over on each
  // side.
  Icon("World2BackdropSky", *backdrop, kCentre, {0, 0}, {1920, 1080}, "worlds/snow/sky.svg").preserveAspect =
      false;
  for (int i = 0; i < 4; ++i) {
    const std::string index = std::to_string(i);
    Icon("World2BackdropLayer" + index, *backdrop, kCentre, {0, 0}, {2880, 1080},
         "worlds/snow/layer" + index + ".svg")
        .preserveAspect = false;
  }
}

// The world must be 0 or 1, as it indexes the screen names. The returned screen goes to the world
// selection, whose card opens it.
GameObject* BuildLevelScreen(GameObject& canvas, int world) {
  GameObject* screen = Fill(kLevelScreens[world], canvas, false);
  screen->AddComponent<SelectionDialogModel>();
  // Added before the title and the buttons so that it lies behind them.
  if (world == 1) BuildSnowBackdrop(*screen);
  Title(std::string(kLevelScreens[world]) + "Title", *screen, {0, 110}, world == 0 ? "Town" : "Snow Village");
  for (int i = 0; i < kLevelsPerWorld; ++i) {
    // Five columns by three rows. For i = 7 the column is 2 and the row 1, so x = -520 + 520 = 0
    // and y = -170 + 250 + 60 = 140; in world 1 that button is level 15 + 7 + 1 = 23.
    const float x = -520.0f + 260.0f * static_cast<float>(i % 5);
    const float y = -170.0f + 250.0f * static_cast<float>(i / 5);
    BuildLevelButton(*screen, world * kLevelsPerWorld + i + 1, x, y + 60);
  }
  const Ref<GameObject> self = screen;
  BackButton(std::string(kLevelScreens[world]) + "BackButton", *screen, [self] {
    UIController& c = UIController::Instance();
    c.MenuClose(self.get());
    if (c._worldselectionDialogModel) c.MenuOpen(&c._worldselectionDialogModel->gameObject());
  });
  return screen;
}

}  // namespace

// Levels 1 to 15 give World1Levels and everything above gives World2Levels, with no upper check.
// BuildLevelScreen names its objects from the same table, which is what lets PlayNextLevel find a
// screen by this name.
const char* LevelScreenName(int level) {
  return kLevelScreens[level > kLevelsPerWorld ? 1 : 0];
}

void BuildMenuPanels(UIController& ui) {
  GameObject* canvas = CanvasRoot("MenuCanvas", kMenuOrder);
  GameObject* dialogCanvas = CanvasRoot("MenuDialogs", kDialogOrder);
  // The order of building matters: the dialogs before the main menu that opens them, and the level
  // screens before the world selection that links to them.
  const MenuDialogs dialogs{BuildSettingsPanel(ui, *dialogCanvas), BuildShopPanel(ui, *dialogCanvas),
                            BuildDailyMissionPanel(*dialogCanvas)};
  BuildMainMenu(ui, *canvas, dialogs);
  GameObject* levelScreens[2] = {BuildLevelScreen(*canvas, 0), BuildLevelScreen(*canvas, 1)};
  BuildWorldSelection(ui, *canvas, levelScreens);
}

}  // namespace menu_scene
