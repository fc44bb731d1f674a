#pragma once
// The pieces the menu scene's interface is built from: anchored rects, labels, icons, art buttons
// and modal overlays. Sizes and positions are canvas reference pixels (1920 x 1080); the canvas
// scales with the window, and anchors keep corner pieces in their corners.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace ui_kit {

// Ink on the panels' light cards, and on the yellow buttons.
constexpr engine::Color kInk{0.16f, 0.12f, 0.24f, 1};
constexpr engine::Color kMutedInk{0.36f, 0.33f, 0.46f, 1};
constexpr engine::Color kDim{0.02f, 0.03f, 0.07f, 0.62f};
constexpr engine::Color kGold{1.0f, 0.80f, 0.18f, 1};

// Anchor points of the parent.
constexpr engine::Vec2 kCentre{0.5f, 0.5f}, kTop{0.5f, 0}, kBottom{0.5f, 1}, kTopLeft{0, 0}, kTopRight{1, 0},
    kBottomLeft{0, 1}, kBottomRight{1, 1}, kLeft{0, 0.5f}, kRight{1, 0.5f};

// A canvas root covering the window, drawn in `sortOrder`.
engine::GameObject* CanvasRoot(std::string name, int sortOrder, bool active = true);
// An object of `size` whose pivot sits `position` away from `anchor` of the parent.
engine::GameObject* Rect(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                         engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f});
// An object filling its parent.
engine::GameObject* Fill(std::string name, engine::GameObject& parent, bool active = true);

engine::Text& Label(std::string name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                    engine::Vec2 size, std::string_view text, float fontSize, engine::Color color = kInk,
                    bool bold = false);
// A label filling `parent` (a button's caption, a frame's number).
engine::Text& Caption(std::string name, engine::GameObject& parent, std::string_view text, float fontSize,
                      engine::Color color = kInk, bool bold = true);
engine::Image& Icon(std::string name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position,
                    engine::Vec2 size, std::string sprite, engine::Color tint = engine::Color::white());

// A screen's title in white on an opaque dark banner, readable over any scenery.
engine::Text& Title(std::string name, engine::GameObject& parent, engine::Vec2 position,
                    std::string_view text);
// The yellow button with a caption.
engine::Button& TextButton(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, std::string_view caption,
                           std::function<void()> onClick);
// The round button with an icon on its face.
engine::Button& IconButton(std::string name, engine::GameObject& parent, engine::Vec2 anchor,
                           engine::Vec2 position, float diameter, std::string icon,
                           std::function<void()> onClick);

// The caption of a TextButton.
engine::Text& CaptionOf(engine::Button& button);
// The round close button in a panel's top right corner. The back key presses it too.
engine::Button& CloseButton(std::string name, engine::GameObject& panel, std::function<void()> onClick);
// A back button in a screen's top left corner. The back key presses it too.
engine::Button& BackButton(std::string name, engine::GameObject& screen, std::function<void()> onClick);

// A dimmed full-screen layer named `name` that takes every press meant for what lies below, with
// the framed panel in its middle.
struct Modal {
  engine::GameObject* layer;
  engine::GameObject* panel;
};
Modal ModalPanel(std::string name, engine::GameObject& parent, engine::Vec2 panelSize, bool active);

}  // namespace ui_kit
