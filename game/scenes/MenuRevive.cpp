// The revive dialog: a heart inside the countdown ring, an accept and a decline button. Its own
// canvas above the HUD; inactive until the player is down.
#include "RevivePotion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {

// Builds the dialog from the root down: the root carries the dim layer and the RevivePotion, the
// panel on it holds the rings, the heart and the two buttons. The potion gets the gold ring as its
// ReviveImage, and the buttons call its Decline and Accept. The root is returned switched off, so
// the holder of the pointer has to activate it.
engine::GameObject* BuildReviveDialog() {
  using namespace ui_kit;
  using engine::GameObject;
  GameObject* root = CanvasRoot("ReviveObject", kReviveOrder);
  root->AddComponent<engine::Image>("", kDim).raycastTarget = true;
  RevivePotion& potion = root->AddComponent<RevivePotion>();
  GameObject* panel = Rect("RevivePanel", *root, kCentre, {0, 0}, {820, 760});
  panel->AddComponent<engine::Image>("ui/panel.svg").raycastTarget = true;
  Label("ReviveTitle", *panel, kTop, {0, 110}, {700, 90}, "Revive?", 72, kInk, true);

  Icon("ReviveRing", *panel, kTop, {0, 330}, {300, 300}, "ui/ring.svg",
       engine::Color{0.16f, 0.12f, 0.24f, 0.35f});
  // Same sprite, place and size as the faint ring built before it, so wherever the gold is not
  // filled the faint track shows through.
  engine::Image& ring = Icon("ReviveImage", *panel, kTop, {0, 330}, {300, 300}, "ui/ring.svg", kGold);
  ring.type = engine::ImageType::Filled;
  ring.fillMethod = engine::FillMethod::Radial360;
  potion.ReviveImage = &ring;
  Icon("ReviveHeart", *panel, kTop, {0, 330}, {140, 140}, "ui/heart.svg");

  engine::Ref<RevivePotion> dialog = &potion;
  TextButton("ReviveCancelButton", *panel, kBottom, {-180, -105}, {310, 120}, "No thanks", [dialog] {
    if (dialog) dialog->Decline();
  });
  TextButton("ReviveButton", *panel, kBottom, {180, -105}, {310, 120}, "Revive", [dialog] {
    if (dialog) dialog->Accept();
  });
  root->SetActive(false);
  return root;
}

}  // namespace menu_scene
