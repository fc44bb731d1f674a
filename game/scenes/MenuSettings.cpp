// The settings panel: the control scheme, music and sound switches, the links and the quit button.
// The left column holds the switches; the right column (SettingsColumn2) is room for more.
#include <string>

#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/MinorDialogModels.h"
#include "engine/ui/UIRect.h"
#include "scenes/MenuLinks.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/MenuVolumes.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Ref;
using namespace ui_kit;

constexpr engine::Vec2 kPanelSize{1640, 900};
constexpr float kRowTop = 230;
constexpr float kRowStep = 130;

// One row of the left column: an icon, a caption and the switch's button; returns the button's label.
engine::Text& SwitchRow(GameObject& column, const std::string& name, int row, const std::string& icon,
                        std::string_view caption, std::string_view value, void (UIController::*onClick)()) {
  const float y = kRowStep * static_cast<float>(row);
  Icon(name + "Icon", column, kTopLeft, {50, y + 55}, {84, 84}, icon);
  Label(name + "Caption", column, kTopLeft, {240, y + 55}, {250, 80}, caption, 46, kInk, true)
      .SetAlignment(engine::HAlign::Left);
  engine::Button& button = TextButton(name, column, kTopLeft, {530, y + 55}, {320, 110}, value,
                                      [onClick] { (UIController::Instance().*onClick)(); });
  return CaptionOf(button);
}

}  // namespace

GameObject* BuildSettingsPanel(UIController& ui, GameObject& canvas) {
  const Modal settings = ModalPanel("SettingsPanel", canvas, kPanelSize, false);
  settings.layer->AddComponent<OptionsDialogModel>();
  GameObject& panel = *settings.panel;
  Label("SettingsTitle", panel, kTop, {0, 115}, {800, 100}, "Settings", 76, kInk, true);

  // Two columns below the title, inside the panel's cream card.
  GameObject* left = Rect("SettingsColumn1", panel, kTopLeft, {100, kRowTop - 60}, {700, 460}, {0, 0});
  ui.Tilttext = &SwitchRow(*left, "ControllerButton", 0, "ui/icon_controls.svg", "Controls", "SideButtons ",
                           &UIController::ControllerClick);
  ui.MusicText =
      &SwitchRow(*left, "MusicButton", 1, "ui/icon_music.svg", "Music", "ON", &UIController::IsMusic);
  ui.SoundText =
      &SwitchRow(*left, "SoundButton", 2, "ui/icon_sound.svg", "Sound", "ON", &UIController::IsSound);
  BuildVolumeRows(*Rect("SettingsColumn2", panel, kTopRight, {-90, kRowTop - 60}, {740, 460}, {1, 0}),
                  canvas);

  // The links and the quit button along the bottom.
  struct Link {
    const char* name;
    const char* caption;
    std::string MenuLinks::*link;
  };
  const Link links[] = {
      {"PrivacyButton", "Privacy", &MenuLinks::privacy},
      {"MoreGamesButton", "More games", &MenuLinks::moreGames},
      {"RateUsButton", "Rate us", &MenuLinks::rateUs},
  };
  for (int i = 0; i < 3; ++i) {
    const Link& l = links[i];
    const auto member = l.link;
    TextButton(l.name, panel, kBottom, {-555.0f + 370.0f * static_cast<float>(i), -135}, {340, 120},
               l.caption, [member] { UIController::Instance().OpenURL(MenuLinks::Current().*member); });
  }
  TextButton("QuitButton", panel, kBottom, {555, -135}, {340, 120}, "Quit game",
             [] { UIController::Instance().ExitGame(); });

  const Ref<GameObject> layer = settings.layer;
  CloseButton("SettingsCloseButton", panel, [layer] { UIController::Instance().MenuClose(layer.get()); });
  return settings.layer;
}

}  // namespace menu_scene
