/*
 * Builds the on-screen controls as a hidden canvas with two layouts: a pad of art buttons, and
 * wide side areas with a fire button between them. Presses and releases go to the player
 * controller as a direction of -1, 0 or 1, or as fire on and off. The listeners hold the
 * controller through a Ref and test it at every event. Child order is part of the contract, since
 * the rig finds the pad's fire button by index. The art list at the end uses the same size and
 * sprite constants as the building code.
 */
#include "scenes/PlayerControls.h"

#include <string>
#include <utility>

#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "scenes/PlayerRig.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kBottomLeft{0, 1}, kBottomRight{1, 1}, kBottom{0.5f, 1};
constexpr Vec2 kArrowSize{200, 200};
constexpr Vec2 kFireSize{240, 240};
constexpr Vec2 kSideFireSize{160, 160};
constexpr Vec2 kHintSize{170, 170};
constexpr Vec2 kHintArrowSize{120, 120};
constexpr const char* kLeftArt = "ui/arrow_left.svg";
constexpr const char* kRightArt = "ui/arrow_right.svg";
constexpr const char* kFireArt = "ui/fire_button.svg";
constexpr const char* kHintArt = "ui/hint_disc.svg";
// The side areas leave the top strip to the HUD.
constexpr float kSideTop = 0.18f;
constexpr float kSideWidth = 0.3f;
constexpr engine::Color kClear{1, 1, 1, 0};
constexpr engine::Color kHint{1, 1, 1, 0.8f};

// Each set starts inactive on its own account, so activating the canvas alone shows no buttons;
// the wanted set has to be activated too.
GameObject* Set(std::string name, GameObject& parent) {
  GameObject* set = GameObject::Create(std::move(name), &parent.transform());
  set->SetActive(false);
  return set;
}

engine::Button& ArtButton(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                          std::string sprite) {
  GameObject* object = GameObject::Create(std::move(name), &parent.transform());
  object->AddComponent<engine::UIRect>().Place(anchor, position, size);
  object->AddComponent<engine::Image>(std::move(sprite)).preserveAspect = true;
  return object->AddComponent<engine::Button>();
}

engine::Button& SideArea(std::string name, GameObject& parent, float left, std::string hint) {
  GameObject* area = GameObject::Create(std::move(name), &parent.transform());
  auto& rect = area->AddComponent<engine::UIRect>();
  // The area is sized by its anchors, as fractions of the parent: left 0 spans x 0 to 0.3, left
  // 0.7 spans 0.7 to 1, and both run from y 0.18 down to the bottom edge. The zero sizeDelta adds
  // nothing to that span.
  rect.anchorMin = {left, kSideTop};
  rect.anchorMax = {left + kSideWidth, 1};
  rect.sizeDelta = {0, 0};
  area->AddComponent<engine::Image>("", kClear);
  // A dark disc under the arrow keeps it visible on light ground (snow) as on dark.
  GameObject* icon = GameObject::Create(area->name() + "Hint", &area->transform());
  // Y grows downward here, so -140 from the bottom anchor lifts the disc above the area's lower
  // edge.
  icon->AddComponent<engine::UIRect>().Place(kBottom, {0, -140}, kHintSize);
  icon->AddComponent<engine::Image>(kHintArt).preserveAspect = true;
  GameObject* arrow = GameObject::Create(area->name() + "HintArrow", &icon->transform());
  arrow->AddComponent<engine::UIRect>().Place({0.5f, 0.5f}, {0, 0}, kHintArrowSize);
  auto& image = arrow->AddComponent<engine::Image>(std::move(hint), kHint);
  image.preserveAspect = true;
  return area->AddComponent<engine::Button>();
}

// Press and release of a move control: walk while held, stop on release.
void BindMove(engine::Button& button, engine::Ref<PoolingPlayerController> player, float direction,
              bool touch) {
  // The Ref is copied into the listener and resolved at each press, so a press after the
  // controller is gone does nothing. For the side areas GetMove runs before the direction is set.
  button.onPointerDown.AddListener([player, direction, touch] {
    if (PoolingPlayerController* p = player.get()) {
      if (touch) p->GetMove();
      p->JSbuttonDown(direction);
    }
  });
  button.onPointerUp.AddListener([player] {
    if (PoolingPlayerController* p = player.get()) p->JSbuttonDown(0);
  });
}

void BindFire(engine::Button& button, engine::Ref<PoolingPlayerController> player) {
  button.onPointerDown.AddListener([player] {
    if (PoolingPlayerController* p = player.get()) p->Fire(true);
  });
  button.onPointerUp.AddListener([player] {
    if (PoolingPlayerController* p = player.get()) p->Fire(false);
  });
}

}  // namespace

GameObject* BuildPlayerControls(engine::Transform* parent, PoolingPlayerController& controller) {
  GameObject* controls = GameObject::Create("Controller", parent);
  controls->AddComponent<engine::Canvas>().sortOrder = player_rig::kControlsSortOrder;
  const engine::Ref<PoolingPlayerController> player(&controller);

  GameObject* pad = Set("ButtonPad", *controls);
  // The arrows sit at x 150 and 390, 240 apart, so two 200 wide buttons leave a gap of 40.
  BindMove(ArtButton("MoveLeftButton", *pad, kBottomLeft, {150, -150}, kArrowSize, kLeftArt), player, -1,
           false);
  BindMove(ArtButton("MoveRightButton", *pad, kBottomLeft, {390, -150}, kArrowSize, kRightArt), player, 1,
           false);
  // This must stay the pad's third child: BuildPlayerRig takes child 2 of child 0 as the
  // controller's fireButton.
  BindFire(ArtButton("FireButton", *pad, kBottomRight, {-170, -170}, kFireSize, kFireArt), player);

  // The two empty sets hold child places 1 and 2, which keeps the side areas at index 3. Removing
  // one would shift that index.
  Set("SpareSet1", *controls);
  Set("SpareSet2", *controls);

  GameObject* sides = Set("SideButtons", *controls);
  BindMove(SideArea("SideLeftArea", *sides, 0, kLeftArt), player, -1, true);
  BindMove(SideArea("SideRightArea", *sides, 1 - kSideWidth, kRightArt), player, 1, true);
  // On the ground strip below the player's feet, between the two areas.
  BindFire(ArtButton("SideFireButton", *sides, kBottom, {0, -85}, kSideFireSize, kFireArt), player);

  // Shown by the game once play has started.
  controls->SetActive(false);
  return controls;
}

void AddControlsArt(std::vector<engine::ArtRequest>& art) {
  // Arrows appear in two sizes, so two sizes by two sprites give four requests; the fire art adds
  // two and the disc one, seven in all. A new size or sprite in the builders needs its own entry
  // here.
  for (const Vec2 size : {kArrowSize, kHintArrowSize}) {
    for (const char* sprite : {kLeftArt, kRightArt})
      art.push_back({.sprite = sprite, .size = size, .uiFitted = true});
  }
  for (const Vec2 size : {kFireSize, kSideFireSize})
    art.push_back({.sprite = kFireArt, .size = size, .uiFitted = true});
  art.push_back({.sprite = kHintArt, .size = kHintSize, .uiFitted = true});
}
