// The coin counter, under every dialog, and the panel shown when a purchase lacks coins, above
// the shop it is asked from.
#include "Scripts/Common/AndroidBackButton.h"
#include "Scripts/Controllers/UIController.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {

void BuildCoinCanvas(UIController& ui) {
  using namespace ui_kit;
  using engine::GameObject;
  GameObject* root = CanvasRoot("CoinCanvas", kCoinOrder);
  // Left of the HUD's pause button, which shares the corner.
  GameObject* frame = Rect("coinframe", *root, kTopRight, {-200, 30}, {320, 110}, {1, 0});
  frame->AddComponent<engine::Image>("ui/frame.svg");
  Icon("CoinIcon", *frame, kLeft, {60, 0}, {84, 84}, "ui/icon_coin.svg");
  engine::Text& coins =
      Label("CoinsTxt", *frame, kRight, {-110, 0}, {190, 90}, "x0", 56, engine::Color::white(), true);
  coins.SetAlignment(engine::HAlign::Left);
  ui.coinframe = frame;
  ui.CoinsTxt = &coins;

  // Above the shop, which is where a purchase fails.
  GameObject* alerts = CanvasRoot("AlertCanvas", kAlertOrder);
  const Modal lacking = ModalPanel("InsufficientCoinPanel", *alerts, {900, 560}, false);
  Icon("InsufficientCoinIcon", *lacking.panel, kTop, {0, 130}, {120, 120}, "ui/icon_coin.svg");
  Label("InsufficientCoinText", *lacking.panel, kTop, {0, 260}, {760, 90}, "Not enough coins", 56, kInk,
        true);
  TextButton(
      "InsufficientCoinOkButton", *lacking.panel, kBottom, {0, -100}, {340, 120}, "OK",
      [panel = engine::Ref<GameObject>(lacking.layer)] { UIController::Instance().MenuClose(panel.get()); })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  ui.InsufficientCoinPanel = lacking.layer;
}

}  // namespace menu_scene
