// The daily missions panel: its title and close button; the mission rows live inside it.
#include "Scripts/Controllers/UIController.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {

engine::GameObject* BuildDailyMissionPanel(engine::GameObject& canvas) {
  using namespace ui_kit;
  const Modal daily = ModalPanel("DailyMissionPanel", canvas, {1500, 900}, false);
  Label("DailyMissionTitle", *daily.panel, kTop, {0, 100}, {900, 100}, "Daily missions", 76, kInk, true);
  const engine::Ref<engine::GameObject> layer = daily.layer;
  CloseButton("DailyMissionCloseButton", *daily.panel, [layer] { UIController::Instance().MenuClose(layer.get()); });
  return daily.layer;
}

}  // namespace menu_scene
