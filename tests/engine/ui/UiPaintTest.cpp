// What UISystem::Paint hands the renderer, through a painter that writes it down.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/UiPainter.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectF;
using engine::UISystem;

namespace {

// One drawing call as it reached the painter. Calls that have no fill, text and plain rects, carry
// a default one.
struct Call {
  std::string what;  // "image ui/x.svg", "text Play", "rect"
  RectF rect;
  Color color;
  engine::ImageFill fill;
};

// Adds to the same list on each Paint, so a test that paints twice has to clear calls in between.
// Texts are copied into strings, because a string_view need not stay valid after the call.
class RecordingPainter : public engine::UiPainter {
 public:
  std::vector<Call> calls;
  void DrawImage(std::string_view sprite, RectF r, Color tint, const engine::ImageFill& fill, bool) override {
    calls.push_back({"image " + std::string(sprite), r, tint, fill});
  }
  void DrawText(std::string_view text, RectF r, const engine::TextStyle& style) override {
    calls.push_back({"text " + std::string(text), r, style.color, {}});
  }
  void DrawRect(RectF r, Color c, bool, float) override { calls.push_back({"rect", r, c, {}}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }
};

// Adds no UIRect, so the image covers its parent's whole rect.
GameObject* AddImage(GameObject* parent, const std::string& sprite) {
  GameObject* o = GameObject::Create(sprite, &parent->transform());
  o->AddComponent<Image>(sprite);
  return o;
}

}  // namespace

class UIPaint : public uitest::UiTest {
 protected:
  RecordingPainter painter;
};

TEST_F(UIPaint, DrawsActiveWidgetsBackToFrontAndSkipsInactiveOnes) {
  // Sort order -1 against the 0 of the fixture's canvas puts it behind, whatever the order of
  // creation.
  GameObject* back = MakeCanvas("Back", -1);  // made later, drawn first
  AddImage(back, "back.svg");
  AddImage(canvas, "panel.svg");
  Button& play = MakeButton("Play", {100, 100, 300, 100}, canvas);
  GameObject* label = GameObject::Create("Label", &play.transform());
  label->AddComponent<engine::Text>("Play");
  GameObject::Create("Empty", &play.transform())->AddComponent<engine::Text>("");
  // From here on come the ways a widget can drop out: its own object inactive, its parent
  // inactive, only its component switched off, or its whole canvas inactive.
  AddImage(canvas, "hidden.svg")->SetActive(false);
  GameObject* parentHidden = GameObject::Create("HiddenGroup", &canvas->transform());
  AddImage(parentHidden, "under-hidden.svg");
  parentHidden->SetActive(false);
  AddImage(canvas, "disabled.svg")->GetComponent<Image>()->SetEnabled(false);
  AddImage(canvas, "top.svg");
  GameObject* off = MakeCanvas("OffCanvas", 10);
  AddImage(off, "off.svg");
  off->SetActive(false);

  UISystem::Paint(painter);
  // Within a canvas a parent is drawn before its children and siblings follow in order, so the
  // label comes after its button's image and before top.svg.
  EXPECT_EQ(painter.Names(), (std::vector<std::string>{"image back.svg", "image panel.svg",
                                                       "image ui/button.svg", "text Play", "image top.svg"}));
  EXPECT_EQ(painter.calls[2].rect, (RectF{100, 100, 300, 100}));
  EXPECT_EQ(painter.calls[3].rect, (RectF{100, 100, 300, 100})) << "a label without a rect fills its button";
  EXPECT_EQ(painter.calls[1].rect, (RectF{0, 0, 1920, 1080}));
}

TEST_F(UIPaint, ButtonsTintTheirImageByState) {
  Button& b = MakeButton("B", {0, 0, 100, 100}, canvas);
  // Half green shows that the tint is multiplied with the image's own colour. With plain white,
  // replacing the colour would pass as well.
  b.gameObject().GetComponent<Image>()->color = {1, 0.5f, 1, 1};
  b.SetInteractable(false);
  UISystem::Paint(painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  const Color disabled = b.disabledColor;
  EXPECT_EQ(painter.calls[0].color, (Color{disabled.r, disabled.g * 0.5f, disabled.b, disabled.a}));

  b.SetInteractable(true);
  // Holds the pointer down without letting go, so the paint below sees the pressed state.
  PointerDown({50, 50});
  painter.calls.clear();
  UISystem::Paint(painter);
  EXPECT_EQ(painter.calls[0].color, (Color{b.pressedColor.r, b.pressedColor.g * 0.5f, b.pressedColor.b, 1}));
  PointerUp({50, 50});
  painter.calls.clear();
  UISystem::Paint(painter);
  // Back in the normal state the image shows its own colour unchanged, so the default normal tint
  // is white.
  EXPECT_EQ(painter.calls[0].color, (Color{1, 0.5f, 1, 1}));

  // A target image elsewhere (a child) takes the tint instead.
  GameObject* face = AddImage(&b.gameObject(), "face.svg");
  // From now on the tint goes to the child's image instead of the button's own.
  b.targetGraphic = face->GetComponent<Image>();
  b.SetInteractable(false);
  painter.calls.clear();
  UISystem::Paint(painter);
  ASSERT_EQ(painter.calls.size(), 2u);
  // The child is drawn second, after its parent. Its image was left at the default colour, so the
  // disabled tint arrives unmixed.
  EXPECT_EQ(painter.calls[1].color, disabled);
}

TEST_F(UIPaint, FilledImagesPassTheirFillAndTheFocusGetsAFrameOnTop) {
  GameObject* bar = AddImage(canvas, "bar.svg");
  Image& image = *bar->GetComponent<Image>();
  image.type = engine::ImageType::Filled;
  image.fillMethod = engine::FillMethod::Radial360;
  image.SetFillAmount(0.25f);
  Button& b = MakeButton("B", {100, 100, 200, 50}, canvas);
  UISystem::SetFocus(&b);
  UISystem::Paint(painter);
  // The two rects come last, after both images, so the focus frame cannot be covered by a widget.
  ASSERT_EQ(painter.Names(),
            (std::vector<std::string>{"image bar.svg", "image ui/button.svg", "rect", "rect"}));
  EXPECT_EQ(painter.calls[0].fill.type, engine::ImageType::Filled);
  EXPECT_EQ(painter.calls[0].fill.method, engine::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(painter.calls[0].fill.amount, 0.25f);
  // A dark ring around a light one: the frame shows on light and dark buttons alike.
  const float t = UISystem::focusThickness;
  // The outer ring lies 2t outside the button on each side, so it grows by 4t in both directions.
  // With t at 3, for example, 100, 100, 200 x 50 becomes 94, 94, 212 x 62.
  EXPECT_EQ(painter.calls[2].rect, (RectF{100 - 2 * t, 100 - 2 * t, 200 + 4 * t, 50 + 4 * t}));
  EXPECT_EQ(painter.calls[3].rect, (RectF{100 - t, 100 - t, 200 + 2 * t, 50 + 2 * t}));

  // Drops the focus as well, which leaves only the two images to draw.
  UISystem::SetNavigationEnabled(false);
  painter.calls.clear();
  UISystem::Paint(painter);
  EXPECT_EQ(painter.calls.size(), 2u) << "no focus frame during play";
}
