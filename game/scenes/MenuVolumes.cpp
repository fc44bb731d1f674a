/*
 * Fills a settings column with two volume rows, a mute switch and a button that opens the controls
 * panel. A tap on a bar or on its minus and plus buttons goes through SetLevel, which clamps,
 * saves, redraws the row and plays a click. The stored AudioSettings are the one source of truth:
 * the handlers read the current level from them when tapped, and VolumeDisplay copies them back
 * into the widgets whenever the column is enabled.
 */
#include "scenes/MenuVolumes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Controls/AudioSettings.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "scenes/MenuControls.h"
#include "scenes/UiKit.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Ref;
using namespace ui_kit;

// The same step, and the same offset of 55, as the switch rows of the settings panel's left
// column, so both columns line up.
constexpr float kRowStep = 130;
constexpr int kStep = 10;
constexpr engine::Color kTrack{0.16f, 0.12f, 0.24f, 0.25f};

// Which of the two levels a row sets.
using Level = int AudioSettings::*;

// The widgets that show one level. Either may be empty, and Show then skips it.
struct VolumeRow {
  Ref<engine::Slider> bar;
  Ref<engine::Text> value;
};

void Show(const VolumeRow& row, int volume) {
  if (row.bar) row.bar->SetValue(static_cast<float>(volume));
  if (row.value) row.value->SetText(std::to_string(volume));
}

// Stores the new level and lets it be heard at once.
void SetLevel(Level level, int volume, const VolumeRow& row) {
  AudioSettings& settings = CurrentAudioSettings();
  // Callers may ask for a level out of range, so the limit is kept here: minus at level 5 asks for
  // -5 and 0 is stored.
  settings.*level = std::clamp(volume, 0, AudioSettings::kMaxVolume);
  settings.Save();
  // Shows the stored value, not the requested one, which may have been clamped.
  Show(row, settings.*level);
  if (SoundManager::IsInitialized() && UIController::IsInitialized()) {
    SoundManager& sound = SoundManager::Instance();
    // Comes after the save and before the click sound, so the click is played once the sound
    // manager has been told to update.
    sound.SetSoundManager();
    sound.PlaySoundFx(sound.ButtonClick);
  }
}

// Keeps the rows showing the stored levels each time the panel opens.
class VolumeDisplay : public engine::BehaviourOf<VolumeDisplay> {
 public:
  // Filled in by BuildVolumeRows after the component is added; until then the refs are empty and
  // OnEnable changes nothing on screen.
  VolumeRow music, sound;
  Ref<engine::Text> muteText;
  void OnEnable() override {
    const AudioSettings& s = CurrentAudioSettings();
    Show(music, s.musicVolume);
    Show(sound, s.soundVolume);
    if (muteText) muteText->SetText(s.muteInBackground ? "ON" : "OFF");
  }
};

void Caption(GameObject& column, const std::string& name, float y, std::string_view text) {
  Label(name + "Caption", column, kTopLeft, {180, y}, {340, 80}, text, 40, kInk, true)
      .SetAlignment(engine::HAlign::Left);
}

VolumeRow BuildVolumeRow(GameObject& column, const std::string& name, int row, std::string_view caption,
                         Level level) {
  const float y = kRowStep * static_cast<float>(row) + 55;
  Caption(column, name, y, caption);
  // Shared, because the handlers below capture the row before its value label exists. A copy taken
  // at that point would keep an empty label and the number would never change.
  auto row_ = std::make_shared<VolumeRow>();

  GameObject* track = Rect(name + "Bar", column, kTopLeft, {500, y}, {150, 28});
  track->AddComponent<engine::Image>("", kTrack);
  GameObject* fillObject = Fill(name + "Fill", *track);
  engine::Image& fill = fillObject->AddComponent<engine::Image>("", kGold);
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  engine::Slider& slider = track->AddComponent<engine::Slider>();
  slider.SetMaxValue(AudioSettings::kMaxVolume);
  slider.SetWholeNumbers(true);
  slider.SetFillImage(&fill);
  row_->bar = &slider;
  // A tap on the bar sets the level under the finger, in steps of five.
  Ref<GameObject> trackRef = track;
  track->AddComponent<engine::Button>().onClick.AddListener([trackRef, level, row_] {
    // Without a pointer release in this frame there is no fresh position to read, so the click is
    // ignored.
    if (!trackRef || !engine::Input::GetMouseButtonUp(0)) return;
    const engine::RectF rect = engine::UISystem::RectOf(*trackRef);
    // The share of the bar's width left of the finger; the lower bound of 1 keeps a bar without
    // width from dividing by zero.
    const float at = (engine::Input::pointerUpCanvas().x - rect.x) / std::max(rect.w, 1.0f);
    // A tap at 0.37 of the width gives 7.4, rounded to 7, so level 35.
    SetLevel(level, static_cast<int>(std::lround(std::clamp(at, 0.0f, 1.0f) * 20)) * 5, *row_);
  });

  TextButton(name + "Down", column, kTopLeft, {375, y}, {90, 90}, "-",
             [level, row_] { SetLevel(level, CurrentAudioSettings().*level - kStep, *row_); });
  TextButton(name + "Up", column, kTopLeft, {625, y}, {90, 90}, "+",
             [level, row_] { SetLevel(level, CurrentAudioSettings().*level + kStep, *row_); });
  row_->value = &Label(name + "Value", column, kTopLeft, {700, y}, {60, 70}, "100", 32, kInk, true);
  Show(*row_, CurrentAudioSettings().*level);
  // Both refs are set by now, so the copy kept by VolumeDisplay is complete.
  return *row_;
}

}  // namespace

void BuildVolumeRows(GameObject& column, GameObject& canvas) {
  ReloadAudioSettings();  // a new run may have a new store
  VolumeDisplay& display = column.AddComponent<VolumeDisplay>();
  display.music = BuildVolumeRow(column, "MusicVolume", 0, "Music level", &AudioSettings::musicVolume);
  display.sound = BuildVolumeRow(column, "SoundVolume", 1, "Sound level", &AudioSettings::soundVolume);

  const float muteY = kRowStep * 2 + 55;
  Caption(column, "MuteInBackground", muteY, "Mute in background");
  // Starts with no caption and an empty handler, because the real handler needs the button's own
  // label, which exists only once the button does.
  engine::Button& mute =
      TextButton("MuteInBackground", column, kTopLeft, {550, muteY}, {320, 110}, "", [] {});
  Ref<engine::Text> muteText = &CaptionOf(mute);
  display.muteText = muteText;
  mute.onClick.AddListener([muteText] {
    AudioSettings& s = CurrentAudioSettings();
    s.muteInBackground = !s.muteInBackground;
    s.Save();
    if (muteText) muteText->SetText(s.muteInBackground ? "ON" : "OFF");
    if (SoundManager::IsInitialized())
      SoundManager::Instance().PlaySoundFx(SoundManager::Instance().ButtonClick);
  });
  // Gives the blank button its first caption; later ones come from the handler and from OnEnable.
  muteText->SetText(CurrentAudioSettings().muteInBackground ? "ON" : "OFF");

  const float keysY = kRowStep * 3 + 55;
  Caption(column, "ControlsScreen", keysY, "Keys and pad");
  // Goes on the dialog canvas, not in this column, as it is a panel of its own that MenuOpen
  // shows.
  GameObject* controls = BuildControlsPanel(canvas);
  Ref<GameObject> controlsRef = controls;
  TextButton("ControlsScreenButton", column, kTopLeft, {550, keysY}, {320, 110}, "Change",
             [controlsRef] { UIController::Instance().MenuOpen(controlsRef.get()); });
}

}  // namespace menu_scene
