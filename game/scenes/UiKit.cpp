/*
 * Builds interface pieces by composition: the rect helpers create an object under its parent and
 * place it, and the richer pieces add images, text and buttons on top. Each call returns the
 * component or object a caller will want to adjust further. Parents own the layout, so a piece
 * moves and hides with the object it was built under. Names of inner parts are derived from the
 * name passed in, which is why some functions copy that name before handing it on.
 */
#include "scenes/UiKit.h"

#include <utility>

#include "Scripts/Common/AndroidBackButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace ui_kit {

using engine::GameObject;
using engine::Vec2;

GameObject* CanvasRoot(std::string name, int sortOrder, bool active) {
  GameObject* root = GameObject::Create(std::move(name));
  root->AddComponent<engine::Canvas>().sortOrder = sortOrder;
  root->AddComponent<engine::UIRect>().Stretch();
  root->SetActive(active);
  return root;
}

GameObject* Rect(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  GameObject* o = GameObject::Create(std::move(name), &parent.transform());
  // Anchor is a fraction of the parent with y growing downward, and position is an offset from it:
  // kTopRight with {-20, 20} is 20 left of and 20 below the corner.
  o->AddComponent<engine::UIRect>().Place(anchor, position, size, pivot);
  return o;
}

GameObject* Fill(std::string name, GameObject& parent, bool active) {
  GameObject* o = GameObject::Create(std::move(name), &parent.transform());
  o->AddComponent<engine::UIRect>().Stretch();
  o->SetActive(active);
  return o;
}

engine::Text& Label(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                    std::string_view text, float fontSize, engine::Color color, bool bold) {
  GameObject* o = Rect(std::move(name), parent, anchor, position, size);
  auto& label = o->AddComponent<engine::Text>(text, fontSize);
  // Long text may shrink to half the asked size and no further, so 72 can go down to 36.
  label.SetColor(color).SetBold(bold).SetAutoShrink(true, fontSize * 0.5f);
  return label;
}

engine::Text& Caption(std::string name, GameObject& parent, std::string_view text, float fontSize,
                      engine::Color color, bool bold) {
  GameObject* o = Fill(std::move(name), parent);
  auto& label = o->AddComponent<engine::Text>(text, fontSize);
  label.SetColor(color).SetBold(bold).SetAutoShrink(true, fontSize * 0.5f);
  return label;
}

engine::Image& Icon(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                    std::string sprite, engine::Color tint) {
  GameObject* o = Rect(std::move(name), parent, anchor, position, size);
  auto& image = o->AddComponent<engine::Image>(std::move(sprite), tint);
  image.preserveAspect = true;
  return image;
}

engine::Text& Title(std::string name, GameObject& parent, Vec2 position, std::string_view text) {
  GameObject* banner = Rect(name + "Banner", parent, kTop, position, {900, 130});
  banner->AddComponent<engine::Image>("ui/banner.svg");
  // The text object gets the bare name and the banner the suffixed one, so a lookup by the title's
  // name reaches the text. The name can be moved only now, after the banner has used it.
  return Caption(std::move(name), *banner, text, 72, engine::Color::white(), true);
}

engine::Button& TextButton(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                           std::string_view caption, std::function<void()> onClick) {
  GameObject* o = Rect(name, parent, anchor, position, size);
  o->AddComponent<engine::Image>("ui/button.svg");
  auto& button = o->AddComponent<engine::Button>();
  // The button art's face is its upper 85 %: the caption sits there.
  GameObject* face = Rect(name + "Label", *o, kTop, {0, 0}, {size.x - 24, size.y * 0.85f}, {0.5f, 0});
  // A 300 x 100 button gets a label of 276 x 85 hung from its top edge, with text starting at 40
  // and shrinking no lower than 18.
  face->AddComponent<engine::Text>(caption, size.y * 0.4f)
      .SetColor(kInk)
      .SetBold(true)
      .SetAutoShrink(true, 18);
  // An empty function is not registered, because calling an empty std::function throws.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

engine::Button& IconButton(std::string name, GameObject& parent, Vec2 anchor, Vec2 position, float diameter,
                           std::string icon, std::function<void()> onClick) {
  GameObject* o = Rect(name, parent, anchor, position, {diameter, diameter});
  o->AddComponent<engine::Image>("ui/button_round.svg");
  auto& button = o->AddComponent<engine::Button>();
  // The small negative offset raises the icon above centre: for a diameter of 130 it is 2.6 up and
  // 71.5 across.
  Icon(name + "Icon", *o, kCentre, {0, -diameter * 0.02f}, {diameter * 0.55f, diameter * 0.55f},
       std::move(icon));
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

engine::Text& CaptionOf(engine::Button& button) {
  // Relies on the label being the button's first child, as TextButton leaves it. Both the child
  // and its Text are used unchecked, so pass no other kind of button and put nothing before the
  // label.
  return *button.transform().children().front()->gameObject().GetComponent<engine::Text>();
}

engine::Button& CloseButton(std::string name, GameObject& panel, std::function<void()> onClick) {
  // The button's centre is 20 in from the corner but its radius is 65, so it overhangs the panel
  // by 45 on both sides.
  engine::Button& button =
      IconButton(std::move(name), panel, kTopRight, {-20, 20}, 130, "ui/icon_close.svg", std::move(onClick));
  button.gameObject().AddComponent<AndroidBackButton>();
  return button;
}

engine::Button& BackButton(std::string name, GameObject& screen, std::function<void()> onClick) {
  // With the centre at 110 and a radius of 70, a margin of 40 remains to the screen's top and left
  // edges.
  engine::Button& button =
      IconButton(std::move(name), screen, kTopLeft, {110, 110}, 140, "ui/icon_back.svg", std::move(onClick));
  button.gameObject().AddComponent<AndroidBackButton>();
  return button;
}

Modal ModalPanel(std::string name, GameObject& parent, Vec2 panelSize, bool active) {
  // Only the layer takes the active flag; the panel is its child and follows it. Show or hide the
  // modal through the layer, and put its content in the panel.
  GameObject* layer = Fill(name, parent, active);
  layer->AddComponent<engine::Image>("", kDim).raycastTarget = true;
  GameObject* panel = Rect(name + "Panel", *layer, kCentre, {0, 0}, panelSize);
  panel->AddComponent<engine::Image>("ui/panel.svg").raycastTarget = true;
  return {layer, panel};
}

}  // namespace ui_kit
