/*
 * Builds the key-binding panel and runs its capture, one cell at a time. Pressing a cell calls
 * Wait, which turns UI navigation off and remembers the cell; Update then watches for the next
 * press and binds it, reports a refusal and keeps waiting, or gives up on a back key. Waiting ends
 * through Stop, which restores navigation. The bindings themselves live behind Controls() and
 * SetControls(); the screen holds just its labels and the pending cell.
 */
#include "scenes/MenuControls.h"

#include <array>
#include <string>

#include "Controls/ControlBindings.h"
#include "Scripts/Common/BackKey.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Key;
using engine::Ref;
using namespace ui_kit;

// Indexed by column: 0 is the keyboard, 1 the gamepad, as in cells and device_.
constexpr ControlDevice kDevices[2] = {ControlDevice::Keyboard, ControlDevice::Gamepad};

// The screen's state: which cell waits for a key, and the labels it keeps up to date.
class ControlsScreen : public engine::BehaviourOf<ControlsScreen> {
 public:
  std::array<std::array<Ref<engine::Text>, 2>, kControlActionCount> cells{};
  Ref<engine::Text> message;

  void OnEnable() override {
    Stop();
    Say("");
    Refresh();
  }
  // Closing the panel while a cell waits must not leave navigation off.
  void OnDisable() override { Stop(); }

  // A cell was pressed: the next key (keyboard column) or button (gamepad column) binds it.
  void Wait(ControlAction action, int device) {
    // Must come before navigation is read below: if another cell was still waiting, navigation is
    // off now, and saving that as the old state would leave it off after the wait ends.
    Stop();
    // A cell left waiting after a refused key shows its key again.
    Refresh();
    waiting_ = true;
    action_ = action;
    device_ = device;
    startedFrame_ = engine::Time::frameCount();
    // The arrows and the d-pad may be what the player wants to bind.
    navigationBefore_ = engine::UISystem::navigationEnabled();
    engine::UISystem::SetNavigationEnabled(false);
    Cell(action, device, device == 0 ? "Press a key" : "Press a button");
    Say(device == 0 ? "Press the new key, or Escape to keep the old one"
                    : "Press the new button, or B to keep the old one");
  }

  void Reset() {
    Stop();
    SetControls(ControlBindings::Defaults());
    Controls().Save();
    Refresh();
    Say("The default controls are back");
  }

  void Update() override {
    // The press that chose the cell is not the key to bind.
    if (!waiting_ || engine::Time::frameCount() == startedFrame_) return;
    // Tested before the scan, so a back press cancels instead of being offered to Bind.
    if (back_key::Pending()) {
      back_key::Take();
      Stop();
      Refresh();
      Say("Unchanged");
      return;
    }
    const ControlDevice device = kDevices[device_];
    // If several keys go down in one frame, the lowest-numbered one that fits the device is tried.
    for (int k = 0; k < engine::kKeyCount; ++k) {
      const Key key = static_cast<Key>(k);
      if (!engine::Input::GetKeyDown(key) || engine::IsGamepadKey(key) != (device == ControlDevice::Gamepad))
        continue;
      // Bind works on a copy, so a refused key leaves the live bindings untouched.
      ControlBindings bindings = Controls();
      if (auto refusal = bindings.Bind(action_, device, key)) {
        Say(*refusal);
        return;  // still waiting: try another
      }
      SetControls(bindings);
      bindings.Save();
      Stop();
      Refresh();
      Say(std::string(ControlBindings::ActionLabel(action_)) + ": " + std::string(engine::KeyLabel(key)));
      if (SoundManager::IsInitialized())
        SoundManager::Instance().PlaySoundFx(SoundManager::Instance().ButtonClick);
      return;
    }
  }

  bool waiting() const { return waiting_; }

 private:
  // Does nothing unless waiting, as navigationBefore_ holds a saved state only once Wait has
  // stored it.
  void Stop() {
    if (!waiting_) return;
    waiting_ = false;
    engine::UISystem::SetNavigationEnabled(navigationBefore_);
  }
  // Rewrites every cell from the live bindings, which also clears a leftover prompt.
  void Refresh() {
    for (int a = 0; a < kControlActionCount; ++a) {
      for (int d = 0; d < 2; ++d) {
        Cell(static_cast<ControlAction>(a), d,
             engine::KeyLabel(Controls().Get(static_cast<ControlAction>(a), kDevices[d])));
      }
    }
  }
  void Cell(ControlAction action, int device, std::string_view text) {
    if (auto& cell = cells[static_cast<size_t>(action)][static_cast<size_t>(device)]) cell->SetText(text);
  }
  void Say(std::string_view text) {
    if (!message) return;
    // An empty label cannot be drawn; a blank keeps the line's place.
    message->SetText(text.empty() ? " " : text);
  }

  bool waiting_ = false;
  ControlAction action_ = ControlAction::Fire;
  int device_ = 0;
  long long startedFrame_ = -1;
  bool navigationBefore_ = true;
};

// In the order of ControlAction, which indexes it. An action added without a name here would hand
// std::string a null pointer below.
constexpr const char* kCellNames[kControlActionCount] = {"WalkLeft", "WalkRight", "Fire", "Pause"};

}  // namespace

GameObject* BuildControlsPanel(GameObject& canvas) {
  const Modal modal = ModalPanel("ControlsPanel", canvas, {1400, 960}, false);
  GameObject& panel = *modal.panel;
  ControlsScreen& screen = panel.AddComponent<ControlsScreen>();
  // The button callbacks hold this reference and test it before each call, in case the screen is
  // gone.
  Ref<ControlsScreen> self = &screen;
  Label("ControlsTitle", panel, kTop, {0, 95}, {900, 100}, "Keys and pad", 72, kInk, true);
  Label("ControlsKeyboardHead", panel, kTop, {40, 190}, {420, 70}, "Keyboard", 40, kMutedInk, true);
  Label("ControlsGamepadHead", panel, kTop, {470, 190}, {420, 70}, "Gamepad", 40, kMutedInk, true);
  for (int a = 0; a < kControlActionCount; ++a) {
    const auto action = static_cast<ControlAction>(a);
    // Rows are 110 apart: the first at 290, the fourth at 620, which clears the note at 735.
    const float y = 290 + 110 * static_cast<float>(a);
    Label(std::string(kCellNames[a]) + "Caption", panel, kTop, {-470, y}, {360, 80},
          ControlBindings::ActionLabel(action), 44, kInk, true)
        .SetAlignment(engine::HAlign::Left);
    for (int d = 0; d < 2; ++d) {
      const std::string name = std::string(kCellNames[a]) + (d == 0 ? "KeyButton" : "PadButton");
      engine::Button& cell =
          TextButton(name, panel, kTop, {d == 0 ? 40.0f : 470.0f, y}, {400, 96}, "", [self, action, d] {
            if (self) self->Wait(action, d);
          });
      // The caption is kept, not the button, so that Wait and Refresh can rewrite its text.
      screen.cells[static_cast<size_t>(a)][static_cast<size_t>(d)] = &CaptionOf(cell);
    }
  }
  Label("ControlsNote", panel, kTop, {0, 735}, {1200, 60},
        "W, A and D also fire and walk. Escape and the pad's B go back.", 32, kMutedInk);
  engine::Text& message =
      Label("ControlsMessage", panel, kBottom, {-170, -135}, {880, 80}, " ", 36, kInk, true);
  screen.message = &message;
  TextButton("ControlsDefaultsButton", panel, kBottomRight, {-240, -135}, {320, 110}, "Defaults", [self] {
    if (self) self->Reset();
  });
  // MenuClose is given the layer, the same object this function returns, not the inner panel.
  const Ref<GameObject> layer = modal.layer;
  CloseButton("ControlsCloseButton", panel, [layer] { UIController::Instance().MenuClose(layer.get()); });
  return modal.layer;
}

}  // namespace menu_scene
