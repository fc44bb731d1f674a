// The comic before level 1: a backdrop that stays up for the whole comic (with a hint and a Next
// button), and its pages, one at a time. Any press turns a page; the Next button is there for the
// eye and for the keyboard's focus.
#include <string>

#include "Scripts/Common/AndroidBackButton.h"
#include "Scripts/Controllers/UIController.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiKit.h"

namespace menu_scene {

void BuildComic(UIController& ui) {
  using namespace ui_kit;
  using engine::GameObject;
  GameObject* root = CanvasRoot("ComicCanvas", kComicOrder);
  GameObject* backdrop = Fill("Comics0", *root, false);
  backdrop->AddComponent<engine::Image>("comic/backdrop.svg").raycastTarget = true;
  Label("ComicHint", *backdrop, kBottom, {0, -60}, {1100, 60}, "Tap, Space or Return to turn the page", 36,
        engine::Color{1, 1, 1, 0.8f});
  TextButton("ComicNextButton", *backdrop, kBottomRight, {-190, -75}, {300, 110}, "Next", nullptr);
  // The back key skips the rest.
  TextButton("ComicSkipButton", *backdrop, kBottomLeft, {190, -75}, {300, 110}, "Skip",
             [] { UIController::Instance().EndComic(); })
      .gameObject()
      .AddComponent<AndroidBackButton>();
  ui.Comics = {backdrop};
  for (int page = 1; page <= 3; ++page) {
    const std::string name = "Comics" + std::to_string(page);
    GameObject* o = Rect(name, *root, kCentre, {0, -40}, {1600, 900});
    o->AddComponent<engine::Image>("comic/page" + std::to_string(page) + ".svg");
    o->SetActive(false);
    ui.Comics.emplace_back(o);
  }
}

}  // namespace menu_scene
