#pragma once
// The pieces both service screens are made of: a dimmed full-screen overlay on a canvas above
// everything else, a framed panel, a header, labels, and the close button. Sizes are canvas
// reference pixels (1920 x 1080).
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace service_screen {

// Above the menu, the HUD and the dialogs.
constexpr int kSortOrder = 1000;

// Dark ink on the panel's light inner card.
constexpr engine::Color kDim{0.02f, 0.03f, 0.07f, 0.78f};
constexpr engine::Color kTitle{0.12f, 0.13f, 0.28f, 1};
constexpr engine::Color kBody{0.20f, 0.22f, 0.36f, 1};
constexpr engine::Color kMuted{0.44f, 0.46f, 0.57f, 1};
constexpr engine::Color kAmber{0.80f, 0.46f, 0.02f, 1};
constexpr engine::Color kRowShade{0.12f, 0.13f, 0.28f, 0.06f};
constexpr engine::Color kRowHighlight{1.0f, 0.76f, 0.16f, 0.30f};

struct Overlay {
  engine::GameObject* root = nullptr;   // holds the canvas and the dimmed backdrop
  engine::GameObject* panel = nullptr;  // the framed panel in the middle; screens fill it
  engine::Vec2 size;                    // of the panel
};

// The overlay's root is named `name`: its own canvas, and a dimmed backdrop that also takes every
// press meant for what lies below.
Overlay MakeOverlay(std::string_view name, engine::Vec2 panelSize);

// An object at `rect` (x, y from the parent's top left, width, height).
engine::GameObject* MakeRect(std::string name, engine::GameObject* parent, engine::RectF rect);
// A label filling `rect`, vertically centred.
engine::Text& MakeLabel(std::string name, engine::GameObject* parent, engine::RectF rect,
                        std::string_view text, float fontSize, engine::Color color,
                        engine::HAlign align = engine::HAlign::Left, bool bold = false);
void MakeIcon(std::string name, engine::GameObject* parent, engine::RectF rect, std::string sprite,
              engine::Color tint = engine::Color::white());

// The light card inside the panel's rim, in panel coordinates: content stays inside it.
engine::RectF InnerArea(const Overlay& overlay);

// Title line with an icon and a smaller line under it, across the top of the panel. Objects are
// named PREFIX + "Title", "Icon", "Subtitle".
void MakeHeader(const Overlay& overlay, std::string_view prefix, std::string_view title, std::string sprite,
                std::string_view subtitle);
// Where the header ends: content begins below it.
float HeaderBottom(const Overlay& overlay);

// "ServiceClose" at the bottom of the panel: hides the overlay at once and destroys it at the end of
// the frame.
void MakeCloseButton(const Overlay& overlay);
// Where the close button begins: rows end above it.
float CloseButtonTop(const Overlay& overlay);

// "YYYY-MM-DD HH:MM" of a stored "YYYY-MM-DD HH:MM:SS"; other texts as they are.
std::string ShortDate(std::string_view at);

}  // namespace service_screen
