// Keyboard and gamepad focus for menus.
#include <SDL.h>

#include <map>
#include <string>

#include "UiFixture.h"

using engine::Button;
using engine::Input;
using engine::Key;
using engine::UISystem;

class UINavigation : public uitest::UiTest {
 protected:
  // A cross of buttons around C, and X up and to the right:
  //            U            X
  //   L        C        R
  //            D
  //   T
  void SetUp() override {
    UiTest::SetUp();
    Place("C", 960, 540);
    Place("U", 960, 240);
    Place("X", 1500, 300);
    Place("D", 960, 840);
    Place("L", 560, 540);
    Place("R", 1360, 540);
    Place("T", 560, 1050);
  }
  void Place(const std::string& name, float cx, float cy) {
    buttons[name] = &MakeButton(name, {cx - 60, cy - 40, 120, 80}, canvas, &clicks[name]);
  }
  std::string FocusName() const {
    const Button* f = UISystem::Focused();
    return f ? f->gameObject().name() : "none";
  }
  std::map<std::string, Button*> buttons;
  std::map<std::string, int> clicks;
};

TEST_F(UINavigation, ArrowsMoveTheFocusToTheNearestButtonThatWay) {
  struct Case {
    const char* from;  // null: nothing focused
    Key arrow;
    const char* to;
  };
  const Case cases[] = {
      {nullptr, Key::Right, "C"},  // the first arrow focuses the first button in hierarchy order
      {"C", Key::Up, "U"},        {"C", Key::Down, "D"},
      {"C", Key::Left, "L"},      {"C", Key::Right, "R"},  // straight ahead beats X off to the side
      {"R", Key::Up, "X"},        {"U", Key::Down, "C"},   // the nearer one
      {"L", Key::Down, "T"},  // straight down beats the slightly nearer D off to the side
      {"L", Key::Left, "L"},  // nothing further: stays
      {"X", Key::Right, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from ? c.from : "none") + " " + std::string(engine::KeyName(c.arrow)));
    UISystem::SetFocus(c.from ? buttons[c.from] : nullptr);
    PressKey(c.arrow);
    EXPECT_EQ(FocusName(), c.to);
  }
}

TEST_F(UINavigation, ReturnOrTheGamepadsAClicksTheFocusedButton) {
  UISystem::SetFocus(buttons["C"]);
  PressKey(Key::Return);
  EXPECT_EQ(clicks["C"], 1);

  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  Input::HandleEvent(e);
  Frame();
  e.type = SDL_CONTROLLERBUTTONUP;
  Input::HandleEvent(e);
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Input::HandleEvent(e);
  Frame();
  EXPECT_EQ(clicks["L"], 1) << "d-pad moved the focus, A clicked";
  EXPECT_EQ(clicks["C"], 1);
}

TEST_F(UINavigation, WithNavigationOffArrowsAndReturnDoNothing) {
  UISystem::SetFocus(buttons["C"]);
  UISystem::SetNavigationEnabled(false);
  EXPECT_EQ(UISystem::Focused(), nullptr) << "turning navigation off drops the focus";
  PressKey(Key::Right);
  PressKey(Key::Return);
  EXPECT_EQ(UISystem::Focused(), nullptr);
  for (auto& [name, n] : clicks) EXPECT_EQ(n, 0) << name;

  UISystem::SetNavigationEnabled(true);
  PressKey(Key::Right);
  EXPECT_EQ(FocusName(), "C");
}

TEST_F(UINavigation, OnlyButtonsATapCouldReachTakeTheFocus) {
  buttons["R"]->SetInteractable(false);
  UISystem::SetFocus(buttons["C"]);
  PressKey(Key::Right);
  EXPECT_EQ(FocusName(), "X") << "the non-interactable R is skipped";

  // A modal panel over everything but its own button keeps the focus inside.
  engine::GameObject* modal = MakeRect("modal", {0, 0, 1920, 1080}, canvas);
  modal->AddComponent<engine::Image>().raycastTarget = true;
  Button& ok = MakeButton("OK", {900, 900, 120, 80}, modal, &clicks["OK"]);
  EXPECT_EQ(UISystem::Focused(), nullptr) << "the focused X is now covered";
  PressKey(Key::Up);
  EXPECT_EQ(FocusName(), "OK");
  PressKey(Key::Up);
  EXPECT_EQ(FocusName(), "OK");
  PressKey(Key::Return);
  EXPECT_EQ(clicks["OK"], 1);
  EXPECT_EQ(clicks["D"], 0);

  // A pointer press hides the keyboard focus.
  TapCentre(ok.gameObject());
  EXPECT_EQ(clicks["OK"], 2);
  EXPECT_EQ(UISystem::Focused(), nullptr);
}
