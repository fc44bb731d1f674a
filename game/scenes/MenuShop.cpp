// The shop panel: shield and spread-fire charges for coins, with the coins and the charges held.
// ShopAdvertRow, along the bottom, holds the buttons that pay coins for watching an advert.
#include <string>

#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/ShopDialogModel.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/MenuShopAdverts.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Ref;
using namespace ui_kit;

// Charges sold for the price of one purchase.
constexpr int kShieldPack = 3;
constexpr int kFirePack = 3;

// One item: its icon, name and what is held on the left, the buy button on the right.
Ref<engine::Text> ItemRow(GameObject& panel, const std::string& name, float y, const std::string& icon,
                          std::string_view caption, std::string_view buyCaption,
                          void (UIController::*buy)(int), int pack, ShopDialogModel& shop) {
  GameObject* row = Rect(name + "Row", panel, kTop, {0, y}, {1100, 150});
  row->AddComponent<engine::Image>("", engine::Color{0.16f, 0.12f, 0.24f, 0.08f});
  Icon(name + "Icon", *row, kLeft, {90, 0}, {110, 110}, icon);
  Label(name + "Caption", *row, kLeft, {370, -26}, {380, 64}, caption, 46, kInk, true)
      .SetAlignment(engine::HAlign::Left);
  engine::Text& held = Label(name + "Held", *row, kLeft, {370, 30}, {380, 56}, "Held: 0", 38, kMutedInk);
  held.SetAlignment(engine::HAlign::Left);
  const Ref<ShopDialogModel> model = &shop;
  TextButton("Buy" + name + "Button", *row, kRight, {-200, 0}, {360, 120}, buyCaption, [buy, pack, model] {
    (UIController::Instance().*buy)(pack);
    if (model) model->Refresh();
  });
  return &held;
}

}  // namespace

GameObject* BuildShopPanel(UIController&, GameObject& canvas) {
  const Modal shop = ModalPanel("ShopPanel", canvas, {1300, 980}, false);
  GameObject& panel = *shop.panel;
  ShopDialogModel& model = shop.layer->AddComponent<ShopDialogModel>();
  Label("ShopTitle", panel, kTop, {0, 120}, {700, 100}, "Shop", 76, kInk, true);

  GameObject* coins = Rect("ShopCoins", panel, kTop, {0, 220}, {300, 90});
  coins->AddComponent<engine::Image>("ui/frame.svg");
  Icon("ShopCoinIcon", *coins, kLeft, {50, 0}, {70, 70}, "ui/icon_coin.svg");
  engine::Text& count =
      Label("ShopCoinsTxt", *coins, kRight, {-100, 0}, {170, 76}, "x0", 46, engine::Color::white(), true);
  count.SetAlignment(engine::HAlign::Left);
  model.CoinsText = &count;

  // g++ 12 sees an overlapping copy in "literal" + std::string once it is inlined here; there is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  const std::string price = " for " + std::to_string(UIController::kChargePrice);
  model.ShieldsHeld =
      ItemRow(panel, "Shield", 370, "ui/icon_shield.svg", "Shield", "+" + std::to_string(kShieldPack) + price,
              &UIController::BuyShield, kShieldPack, model);
  model.FiresHeld =
      ItemRow(panel, "Fires", 540, "ui/icon_fire.svg", "Spread fire", "+" + std::to_string(kFirePack) + price,
              &UIController::BuyFires, kFirePack, model);
#pragma GCC diagnostic pop

  // Room for two buttons, filled by the advert buttons.
  BuildShopAdvertRow(*Rect("ShopAdvertRow", panel, kBottom, {0, -115}, {1100, 150}));

  const Ref<GameObject> layer = shop.layer;
  CloseButton("ShopCloseButton", panel, [layer] { UIController::Instance().MenuClose(layer.get()); });
  return shop.layer;
}

}  // namespace menu_scene
