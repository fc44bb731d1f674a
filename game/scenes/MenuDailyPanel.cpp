// The daily missions panel: a row per slot (the mission, its prize, a progress bar and the progress
// against the goal), the countdown to the next draw below them, and the close button.
#include <cstddef>
#include <string>

#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDailyDialog.h"
#include "engine/ui/Slider.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using namespace ui_kit;

constexpr engine::Vec2 kRowSize{1340, 160};
constexpr engine::Vec2 kBarSize{440, 52};

// Slots count from 1 in the object names but are stored from 0 in the dialog's arrays, so slot 3
// builds DailySlot3 and fills index 2. Slot 0 must not be passed: the unsigned subtraction would
// wrap to a huge index. The texts start empty, and the dialog is given each one to fill in later.
void MissionRow(GameObject& panel, std::size_t slot, float y, InGameDailyDialog& dialog) {
  const std::string n = std::to_string(slot);
  const std::size_t i = slot - 1;
  GameObject* row = Rect("DailySlot" + n, panel, kTop, {0, y}, kRowSize);
  row->AddComponent<engine::Image>("", engine::Color{0.16f, 0.12f, 0.24f, 0.08f});

  GameObject* badge = Rect("DailySlotBadge" + n, *row, kLeft, {80, 0}, {104, 104});
  badge->AddComponent<engine::Image>("ui/button_round.svg");
  Caption("DailySlotNumber" + n, *badge, n, 52);

  engine::Text& details = Label("SlotDetails" + n, *row, kLeft, {460, -30}, {600, 66}, "", 46, kInk, true);
  details.SetAlignment(engine::HAlign::Left);
  dialog.SlotDetails[i] = &details;
  engine::Text& prize = Label("Gems" + n, *row, kLeft, {460, 38}, {600, 52}, "", 34, kMutedInk);
  prize.SetAlignment(engine::HAlign::Left);
  dialog.Gems[i] = &prize;

  GameObject* bar = Rect("GoalsProgress" + n, *row, kRight, {-270, -22}, kBarSize);
  bar->AddComponent<engine::Image>("ui/bar_track.svg");
  engine::Image& fill = Fill("GoalsProgressFill" + n, *bar)->AddComponent<engine::Image>("ui/bar_fill.svg");
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  engine::Slider& slider = bar->AddComponent<engine::Slider>();
  // Whole steps suit a count of things done. The slider sits on the track and is handed the
  // separate fill image to draw its value with.
  slider.SetWholeNumbers(true);
  slider.SetFillImage(&fill);
  dialog.GoalsProgress[i] = &slider;
  // Shares the bar's x of -270 and lies 62 below it, so the numbers line up under the bar.
  dialog.GoalsProgressText[i] =
      &Label("GoalsProgressText" + n, *row, kRight, {-270, 40}, {440, 54}, "", 40, kInk, true);
}

}  // namespace

GameObject* BuildDailyMissionPanel(GameObject& canvas) {
  const Modal daily = ModalPanel("DailyMissionPanel", canvas, {1500, 900}, false);
  InGameDailyDialog& dialog = daily.layer->AddComponent<InGameDailyDialog>();
  Label("DailyMissionTitle", *daily.panel, kTop, {0, 100}, {900, 100}, "Daily missions", 76, kInk, true);
  // The rows land at 235, 405 and 575; a step of 170 less the row height of 160 leaves a gap of
  // 10.
  for (std::size_t slot = 1; slot <= 3; ++slot)
    MissionRow(*daily.panel, slot, 235.0f + 170.0f * static_cast<float>(slot - 1), dialog);
  dialog.Timer =
      &Label("DailyMissionTimer", *daily.panel, kBottom, {0, -128}, {800, 110}, "", 40, kInk, true);
  // The handler runs long after this function has returned, so it keeps its own Ref instead of a
  // reference to the local Modal.
  const engine::Ref<GameObject> layer = daily.layer;
  CloseButton("DailyMissionCloseButton", *daily.panel,
              [layer] { UIController::Instance().MenuClose(layer.get()); });
  return daily.layer;
}

}  // namespace menu_scene
