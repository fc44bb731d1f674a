/*
 * Screens are laid out in panel coordinates, measured from the top left with y growing downwards.
 * MakeOverlay comes first, since the other builders need its panel or an object inside it as
 * parent. MakeRect is the base of labels, icons and the close button, which add their own
 * components to its object. HeaderBottom and CloseButtonTop use the same constants as the
 * builders, so a screen can fit its rows between them without measuring any object.
 */
#include "services/ServiceScreenParts.h"

#include <utility>

#include "Scripts/Common/AndroidBackButton.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace service_screen {

using engine::GameObject;
using engine::RectF;

namespace {
constexpr float kCloseWidth = 380, kCloseHeight = 100, kCloseBottomMargin = 36;
// Changing the top margin or the title and subtitle heights moves both the header and the start of
// the content, since HeaderBottom adds up the same values.
constexpr float kHeaderTopMargin = 14, kTitleSize = 62, kIcon = 80, kTitleHeight = 90, kSubtitleHeight = 44;
}  // namespace

Overlay MakeOverlay(std::string_view name, engine::Vec2 panelSize) {
  Overlay overlay;
  overlay.root = GameObject::Create(std::string(name));
  overlay.root->AddComponent<engine::Canvas>().sortOrder = kSortOrder;
  // Covers the canvas like any root; the rect lets the automation dump list the screen.
  overlay.root->AddComponent<engine::UIRect>().Stretch();
  overlay.root->AddComponent<engine::Image>("", kDim).raycastTarget = true;

  // A child of the root, so hiding or destroying the root takes the panel and its content along.
  overlay.panel = GameObject::Create(std::string(name) + "Panel", &overlay.root->transform());
  overlay.panel->AddComponent<engine::UIRect>().Place({0.5f, 0.5f}, {0, 0}, panelSize);
  overlay.panel->AddComponent<engine::Image>("ui/panel.svg").raycastTarget = true;
  overlay.size = panelSize;
  return overlay;
}

GameObject* MakeRect(std::string name, GameObject* parent, RectF rect) {
  GameObject* o = GameObject::Create(std::move(name), &parent->transform());
  o->AddComponent<engine::UIRect>().Place({0, 0}, {rect.x, rect.y}, {rect.w, rect.h}, {0, 0});
  return o;
}

engine::Text& MakeLabel(std::string name, GameObject* parent, RectF rect, std::string_view text,
                        float fontSize, engine::Color color, engine::HAlign align, bool bold) {
  GameObject* o = MakeRect(std::move(name), parent, rect);
  auto& label = o->AddComponent<engine::Text>(text, fontSize);
  // Text too long for its rect may shrink to 60 percent of the requested size, so a label of 30
  // goes no lower than 18.
  label.SetColor(color)
      .SetAlignment(align, engine::VAlign::Middle)
      .SetBold(bold)
      .SetAutoShrink(true, fontSize * 0.6f);
  return label;
}

void MakeIcon(std::string name, GameObject* parent, RectF rect, std::string sprite, engine::Color tint) {
  GameObject* o = MakeRect(std::move(name), parent, rect);
  o->AddComponent<engine::Image>(std::move(sprite), tint).preserveAspect = true;
}

// The axes scale separately. A panel of 1350 x 1050 gives 1.5 for both, so the card begins at 66,
// 66 and measures 1218 x 903.
RectF InnerArea(const Overlay& overlay) {
  // ui/panel.svg is 900 x 700 with its card at 44, 44 .. 856, 646, stretched to the panel's size.
  const float sx = overlay.size.x / 900, sy = overlay.size.y / 700;
  return {44 * sx, 44 * sy, 812 * sx, 602 * sy};
}

void MakeHeader(const Overlay& overlay, std::string_view prefix, std::string_view title, std::string sprite,
                std::string_view subtitle) {
  GameObject* panel = overlay.panel;
  const RectF inner = InnerArea(overlay);
  const std::string p(prefix);
  // The title is centred; the icon sits just left of where a title of this length begins.
  const float top = inner.y + kHeaderTopMargin, left = inner.x + 120, width = inner.w - 240;
  MakeLabel(p + "Title", panel, {left, top, width, kTitleHeight}, title, kTitleSize, kTitle,
            engine::HAlign::Centre, true);
  // An estimate, not a measurement: half the width is taken as 0.33 of the font size per byte of
  // the title. Ten plain letters at size 62 give about 205, so on a panel 1200 wide the icon's
  // left edge is near 600 - 205 - 80 - 20 = 295.
  const float approxHalf = static_cast<float>(title.size()) * kTitleSize * 0.33f;
  MakeIcon(p + "Icon", panel, {overlay.size.x / 2 - approxHalf - kIcon - 20, top + 4, kIcon, kIcon},
           std::move(sprite));
  MakeLabel(p + "Subtitle", panel, {left, top + kTitleHeight - 4, width, kSubtitleHeight}, subtitle, 30,
            kMuted, engine::HAlign::Centre);
}

// Must match the subtitle's place in MakeHeader, including its 4 pixel overlap with the title. For
// a 900 x 700 panel this is 44 + 14 + 90 - 4 + 44 = 188.
float HeaderBottom(const Overlay& overlay) {
  return InnerArea(overlay).y + kHeaderTopMargin + kTitleHeight - 4 + kSubtitleHeight;
}

// Measured from the panel's outer edge, not from the inner card: a height of 700 gives 700 - 36 -
// 100 = 564.
float CloseButtonTop(const Overlay& overlay) {
  return overlay.size.y - kCloseBottomMargin - kCloseHeight;
}

void MakeCloseButton(const Overlay& overlay) {
  GameObject* close =
      MakeRect("ServiceClose", overlay.panel,
               {(overlay.size.x - kCloseWidth) / 2, CloseButtonTop(overlay), kCloseWidth, kCloseHeight});
  close->AddComponent<engine::Image>("ui/button.svg");
  auto& button = close->AddComponent<engine::Button>();
  // Ink on the yellow face, as on every other button; the back key presses it too.
  MakeLabel("ServiceCloseLabel", close, {0, 0, kCloseWidth, kCloseHeight * 0.85f}, "Close", 42,
            engine::Color{0.16f, 0.12f, 0.24f, 1}, engine::HAlign::Centre, true);
  close->AddComponent<AndroidBackButton>();
  // Holds a Ref and looks the root up at the press, because the overlay may already have been
  // destroyed by then.
  button.onClick.AddListener([target = engine::Ref<GameObject>(overlay.root)] {
    if (GameObject* o = target.get()) {
      o->SetActive(false);
      GameObject::Destroy(o);
    }
  });
}

// Only the length and two separators are tested, not the digits. The colon at index 16 comes
// before the seconds, so the first 16 characters end with the minutes.
std::string ShortDate(std::string_view at) {
  // "YYYY-MM-DD HH:MM:SS": the seconds say nothing to the player.
  if (at.size() == 19 && at[10] == ' ' && at[16] == ':') return std::string(at.substr(0, 16));
  return std::string(at);
}

}  // namespace service_screen
