// Value rules of the widgets: slider bounds and fill, image fill, text revisions.
#include <cmath>
#include <functional>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

using engine::GameObject;
using engine::Image;
using engine::Slider;
using engine::Text;

class UISlider : public uitest::UiTest {
 protected:
  // The base has to run first, since it makes the canvas that the slider is placed on. The fill is
  // a child of the slider but is not attached to it yet; the tests do that themselves.
  void SetUp() override {
    UiTest::SetUp();
    GameObject* o = MakeRect("Slider", {0, 0, 400, 40}, canvas);
    slider = &o->AddComponent<Slider>();
    fill = &GameObject::Create("Fill", &o->transform())->AddComponent<Image>("ui/fill.svg");
    // The amount only has a meaning for an image of the filled type.
    fill->type = engine::ImageType::Filled;
  }
  Slider* slider = nullptr;
  Image* fill = nullptr;
};

TEST_F(UISlider, ValueStaysInBoundsAndTheFillFollowsIt) {
  struct Case {
    const char* name;
    std::function<void(Slider&)> set;
    // The second number is the expected normalizedValue, the value's place between the bounds. No
    // image takes part in these cases.
    float value, fillAmount;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Changing a bound also moves the value: a maximum of 40 pulls 80 down to 40, which is then
  // full, and a minimum of 20 lifts 10 to 20, which is empty. Equal bounds would divide by zero,
  // and NaN fails any comparison, so both need a rule of their own and end at 0.
  const Case cases[] = {
      {"inside", [](Slider& s) { s.SetValue(50); }, 50, 0.5f},
      {"above the goal is full", [](Slider& s) { s.SetValue(130); }, 100, 1},
      {"negative is empty", [](Slider& s) { s.SetValue(-5); }, 0, 0},
      {"whole numbers round", [](Slider& s) { s.SetWholeNumbers(true), s.SetValue(2.6f); }, 3, 0.03f},
      {"max lowered below the value pulls it down", [](Slider& s) { s.SetValue(80), s.SetMaxValue(40); }, 40,
       1},
      {"min raised above the value pushes it up", [](Slider& s) { s.SetValue(10), s.SetMinValue(20); }, 20,
       0},
      {"equal bounds", [](Slider& s) { s.SetMaxValue(0), s.SetValue(7); }, 0, 0},
      {"not a number", [nan](Slider& s) { s.SetValue(nan); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new slider for each case, because a case may change the bounds or the rounding.
    Slider s;  // detached: the rules do not need a scene
    s.SetMaxValue(100);
    c.set(s);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    EXPECT_NEAR(s.normalizedValue(), c.fillAmount, 1e-6);
  }

  slider->SetMaxValue(100);
  slider->SetValue(25);
  // The image still has its initial amount of 1, although the slider already stands at 25 of 100.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1) << "no fill image yet";
  slider->SetFillImage(fill);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f) << "attaching the fill shows the value at once";
  slider->SetValue(130);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
  slider->SetValue(-10);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}

// The copy must point at the fill in its own subtree. If it kept the original's pointer, moving
// the copy would move the first slider's bar.
TEST_F(UISlider, ACopyDrivesItsOwnFill) {
  slider->SetFillImage(fill);
  GameObject* copy = GameObject::Instantiate(slider->gameObject(), &canvas->transform());
  Slider* s2 = copy->GetComponent<Slider>();
  // No maximum is set here, so 0.5 filling half the bar also relies on default bounds of 0 to 1.
  s2->SetValue(0.5f);
  EXPECT_FLOAT_EQ(copy->transform().GetChild(0)->gameObject().GetComponent<Image>()->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}

// NaN counts as 0, and the infinities end at the nearest bound.
TEST(UIImage, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{-0.5f, 0},     {0, 0},       {0.3f, 0.3f},
                        {1, 1},         {1.7f, 1},    {std::numeric_limits<float>::quiet_NaN(), 0},
                        {-INFINITY, 0}, {INFINITY, 1}};
  for (const Case& c : cases) {
    Image image;
    image.SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << c.in;
    // The painter is handed fill(), so it has to carry the clamped amount too.
    EXPECT_FLOAT_EQ(image.fill().amount, c.out);
  }
}

// The painter goes by the revision to tell whether what it prepared for a text is out of date. A
// change that did not bump it would leave the old text on screen.
TEST(UIText, OnlyRealChangesBumpTheRevision) {
  Text text("Score", 40);
  const auto r0 = text.revision();
  text.SetText("Score");
  text.SetFontSize(40);
  text.SetBold(false);
  EXPECT_EQ(text.revision(), r0) << "same values again: the painter keeps its copy";
  text.SetText("Score 10");
  EXPECT_NE(text.revision(), r0);
  // Taken again after the text change, so the next check is about the colour alone.
  const auto r1 = text.revision();
  text.SetColor(engine::Color::red());
  EXPECT_NE(text.revision(), r1);
  // The key is the widget's own address, which tells two texts with equal content apart.
  EXPECT_EQ(text.style().key, &text);
  EXPECT_EQ(text.style().color, engine::Color::red());
  EXPECT_EQ(text.text(), "Score 10");
}
