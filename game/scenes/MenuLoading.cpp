// The loading overlay: the logo on the night sky of the comic's backdrop, and a "Loading" line.
// It takes no presses: the menu below is usable while it fades.
#include "LoadingFadeOut.h"
#include "Scripts/Controllers/UIController.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {

void BuildLoadingOverlay(UIController& ui) {
  using namespace ui_kit;
  engine::GameObject* root = CanvasRoot("LoadingCanvas", kLoadingOrder);
  engine::GameObject* overlay = Fill("LoadingOverlay", *root, false);
  LoadingFadeOut& fade = overlay->AddComponent<LoadingFadeOut>();
  engine::Image& backdrop = overlay->AddComponent<engine::Image>("comic/backdrop.svg");
  fade.fadedImages.emplace_back(&backdrop);
  fade.cover = &backdrop;
  fade.fadedImages.emplace_back(
      &Icon("LoadingLogo", *overlay, kCentre, {0, -60}, {1100, 275}, "ui/logo.svg"));
  fade.fadedLabels.emplace_back(&Label("LoadingText", *overlay, kCentre, {0, 150}, {600, 70}, "Loading…", 44,
                                       engine::Color::white(), true));
  ui.LoadingOverlay = overlay;
  overlay->SetActive(true);
}

}  // namespace menu_scene
