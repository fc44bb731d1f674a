// Pointer routing through whole frames with injected input.
#include <SDL.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/UISystem.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::UISystem;
using engine::Vec2;

// The counters are members because the buttons' listeners keep pointers to them, and the layout
// functions reach them through this.
class UIRouting : public uitest::UiTest {
 protected:
  // Two buttons over the same spot; the one named "top" should be drawn last.
  int topClicks = 0, bottomClicks = 0;
  // Lies inside the 100 to 300 square that the overlapping buttons use, and also inside the
  // smaller child button.
  static constexpr Vec2 kSpot{150, 150};
};

TEST_F(UIRouting, TheTopmostOfOverlappingButtonsGetsTheClick) {
  struct Layout {
    const char* name;
    std::function<void()> build;
  };
  // The functions read canvas when they are called, not when the table is built, so they pick up
  // the canvas made anew for each round.
  const Layout layouts[] = {
      {"later sibling over earlier",
       [this] {
         MakeButton("bottom", {100, 100, 200, 200}, canvas, &bottomClicks);
         MakeButton("top", {100, 100, 200, 200}, canvas, &topClicks);
       }},
      {"child over parent",
       [this] {
         Button& parent = MakeButton("bottom", {100, 100, 200, 200}, canvas, &bottomClicks);
         // The rect is relative to the parent button, so this covers 100 to 200 on the canvas and
         // still contains kSpot.
         MakeButton("top", {0, 0, 100, 100}, &parent.gameObject(), &topClicks);
       }},
      {"earlier sibling's child under a later sibling",
       [this] {
         // The group starts at 0, 0, so both buttons cover the same area. The order of group and
         // top as siblings decides, not how deep a button sits.
         GameObject* group = MakeRect("group", {0, 0, 400, 400}, canvas);
         MakeButton("bottom", {100, 100, 200, 200}, group, &bottomClicks);
         MakeButton("top", {100, 100, 200, 200}, canvas, &topClicks);
       }},
      {"higher sortOrder canvas, made first",
       [this] {
         // The top button is made before the bottom one here, so the order in which buttons are
         // made would give the wrong answer. Sort order 5 against 0 has to win.
         GameObject* front = MakeCanvas("front", 5);
         MakeButton("top", {100, 100, 200, 200}, front, &topClicks);
         MakeButton("bottom", {100, 100, 200, 200}, canvas, &bottomClicks);
       }},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    // Empties the scene of the previous layout, whose buttons would otherwise also lie under
    // kSpot. It takes the canvas with it, so a new one must be made before build runs.
    Clean();
    canvas = MakeCanvas("Canvas");
    topClicks = bottomClicks = 0;
    l.build();
    Tap(kSpot);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
  }
}

TEST_F(UIRouting, InactiveButtonsGetNothingAndDoNotBlock) {
  MakeButton("bottom", {100, 100, 200, 200}, canvas, &bottomClicks);
  Button& top = MakeButton("top", {100, 100, 200, 200}, canvas, &topClicks);
  top.gameObject().SetActive(false);
  Tap(kSpot);
  EXPECT_EQ(bottomClicks, 1);

  top.gameObject().SetActive(true);
  // The parent fills the canvas from 0, 0, so the button would still lie under kSpot if it were
  // active. Only the parent's state keeps it out.
  GameObject* parent = MakeRect("hidden parent", {0, 0, 1920, 1080}, canvas);
  top.transform().SetParent(&parent->transform(), false);
  parent->SetActive(false);
  Tap(kSpot);
  EXPECT_EQ(bottomClicks, 2) << "a button under an inactive parent is not there";
  EXPECT_EQ(topClicks, 0);

  parent->SetActive(true);
  // The object and its image stay active. The tap still reaches the bottom button because an image
  // does not block unless it is a raycast target.
  top.SetEnabled(false);  // the Button component alone switched off
  Tap(kSpot);
  EXPECT_EQ(bottomClicks, 3);
  EXPECT_EQ(topClicks, 0);
}

// Unlike a hidden button, one that is not interactable is still found by the hit test. It swallows
// the press without raising even its pointer-down event.
TEST_F(UIRouting, ANonInteractableButtonGetsNothingAndBlocksTheOneBelow) {
  MakeButton("bottom", {100, 100, 200, 200}, canvas, &bottomClicks);
  Button& top = MakeButton("top", {100, 100, 200, 200}, canvas, &topClicks);
  int downs = 0;
  top.onPointerDown.AddListener([&] { ++downs; });
  top.SetInteractable(false);
  Tap(kSpot);
  // Counts cannot be negative, so a sum of zero means that none of the three moved.
  EXPECT_EQ(topClicks + bottomClicks + downs, 0);
  EXPECT_EQ(UISystem::ButtonAt(kSpot), &top);

  top.SetInteractable(true);
  Tap(kSpot);
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(downs, 1);
}

TEST_F(UIRouting, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
  int aClicks = 0, bClicks = 0;
  Button& a = MakeButton("A", {0, 0, 100, 100}, canvas, &aClicks);
  MakeButton("B", {200, 0, 100, 100}, canvas, &bClicks);
  std::vector<std::string> events;
  a.onPointerDown.AddListener([&] { events.push_back("down"); });
  a.onPointerUp.AddListener([&] { events.push_back("up"); });
  // The press and the release each run a frame of their own, so the held state can be looked at in
  // between.
  PointerDown({50, 50});
  EXPECT_TRUE(a.pressed());
  EXPECT_EQ(a.stateColor(), a.pressedColor);
  PointerUp({250, 50});
  EXPECT_EQ(aClicks + bClicks, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "the release reaches the pressed button";
  EXPECT_FALSE(a.pressed());
  EXPECT_EQ(a.stateColor(), a.normalColor);

  // Down on empty canvas, up on a button: no click either.
  PointerDown({1000, 1000});
  // A click needs the press to have begun on the same button, and this one began on nothing.
  PointerUp({50, 50});
  EXPECT_EQ(aClicks, 0);
  // Down and up in the same frame is a tap.
  Input::InjectPointer({50, 50}, true);
  // Both changes are queued before a single frame, so input has to keep each of them. Looking only
  // at the final state would show a pointer that is up and lose the tap.
  Input::InjectPointer({50, 50}, false);
  Frame();
  EXPECT_EQ(aClicks, 1);
  // Held on A, then let go there and pressed B within one frame: A clicks, B is now held.
  PointerDown({50, 50});
  // The release belongs to the press from the frame before, and the new press has to be handled
  // after it in the same frame. Handled the other way round, A would lose its click.
  Input::InjectPointer({50, 50}, false);
  Input::InjectPointer({250, 50}, true);
  Frame();
  EXPECT_EQ(aClicks, 2);
  // Stops the test here on null, since the next line follows the pointer.
  ASSERT_NE(UISystem::Pressed(), nullptr);
  EXPECT_EQ(UISystem::Pressed()->gameObject().name(), "B");
}

TEST_F(UIRouting, AButtonHiddenWhileHeldGetsNoReleaseAndNoClick) {
  int clicks = 0, ups = 0;
  Button& b = MakeButton("B", {0, 0, 100, 100}, canvas, &clicks);
  b.onPointerUp.AddListener([&] { ++ups; });
  PointerDown({50, 50});
  b.gameObject().SetActive(false);
  PointerUp({50, 50});
  // Showing the button again and running one more frame makes sure that the dropped press does not
  // come back as a late release or click.
  b.gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(clicks + ups, 0);
  EXPECT_EQ(UISystem::Pressed(), nullptr);
}

TEST_F(UIRouting, ARaycastTargetImageBlocksWhatIsBelowUnlessItBelongsToTheButton) {
  Button& b = MakeButton("B", {100, 100, 200, 200}, canvas, &bottomClicks);
  // Sits at 110 to 160 on the canvas, so the tap at 120, 120 lands on the icon and not on the bare
  // button.
  GameObject* icon = MakeRect("icon", {10, 10, 50, 50}, &b.gameObject());
  icon->AddComponent<Image>("ui/icon.svg").raycastTarget = true;
  Tap({120, 120});
  EXPECT_EQ(bottomClicks, 1) << "a press on a button's own icon is the button's";

  GameObject* modal = MakeRect("modal", {0, 0, 1920, 1080}, canvas);
  Image& veil = modal->AddComponent<Image>("", engine::Color{0, 0, 0, 0.5f});
  Tap(kSpot);
  EXPECT_EQ(bottomClicks, 2) << "an image that is not a raycast target lets presses through";
  veil.raycastTarget = true;
  // The count stays at 2 from the tap before. The veil is a later sibling of the button and now
  // stops the press, though it has no button of its own.
  Tap(kSpot);
  EXPECT_EQ(bottomClicks, 2) << "the modal panel takes the press";
  EXPECT_EQ(UISystem::ButtonAt(kSpot), nullptr);
}

TEST_F(UIRouting, ListenersRunInOrderAndMayChangeTheirListWhileRaised) {
  Button& b = MakeButton("B", {0, 0, 100, 100}, canvas);
  std::vector<int> calls;
  b.onClick.AddListener([&] {
    calls.push_back(1);
    // Adds to the list while it is being raised. Raising must neither trip over the growing list
    // nor run the new entry in the same round.
    b.onClick.AddListener([&] { calls.push_back(3); });
  });
  b.onClick.AddListener([&] { calls.push_back(2); });
  Tap({50, 50});
  EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "a listener added while raising waits for the next click";
  calls.clear();
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] {
    calls.push_back(4);
    // Clearing the list does not cut short the round in progress, so 5 still runs. The second tap
    // then finds no listeners, which is why two taps leave just 4 and 5.
    b.onClick.RemoveAllListeners();
  });
  b.onClick.AddListener([&] { calls.push_back(5); });
  Tap({50, 50});
  Tap({50, 50});
  EXPECT_EQ(calls, (std::vector<int>{4, 5}));
}

TEST_F(UIRouting, ACopiedButtonKeepsItsListenersAndIsHitAtItsOwnPlace) {
  int clicks = 0;
  Button& b = MakeButton("B", {0, 0, 100, 100}, canvas, &clicks);
  GameObject* copy = GameObject::Instantiate(b.gameObject(), &canvas->transform());
  // Moves the copy clear of the original, to 500 to 600 across. The tap can then only reach the
  // copy, whose copied listener adds to the same counter.
  copy->GetComponent<engine::UIRect>()->anchoredPosition = {500, 0};
  Tap({550, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UISystem::ButtonAt({550, 50}), copy->GetComponent<Button>());
}

// The real event stream of a tap on a touch screen: finger events plus SDL's synthetic mouse events.
TEST_F(UIRouting, ATouchTapIsOneClick) {
  int clicks = 0;
  MakeButton("B", {900, 500, 120, 80}, canvas, &clicks);
  // In a 1280 x 720 window the middle, 640 x 360, maps to 960, 540 on the canvas, which is the
  // centre of the button.
  engine::Viewport::Current() = engine::Viewport::Letterbox(1280, 720);
  // SDL gives finger positions as fractions of the window and mouse positions in pixels, hence the
  // scaling in the mouse branch.
  auto send = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_FINGERDOWN || type == SDL_FINGERUP) {
      e.tfinger.fingerId = 1;
      e.tfinger.x = x;
      e.tfinger.y = y;
    } else {
      // SDL marks mouse events it makes from touches with this id, which lets input tell them from
      // a real mouse.
      e.button.which = SDL_TOUCH_MOUSEID;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(x * 1280);
      e.button.y = static_cast<int>(y * 720);
    }
    Input::HandleEvent(e);
  };
  send(SDL_FINGERDOWN, 0.5f, 0.5f);
  send(SDL_MOUSEBUTTONDOWN, 0.5f, 0.5f);
  Frame();
  send(SDL_FINGERUP, 0.5f, 0.5f);
  Frame();
  // A mouse release, a new press and another release arrive after the finger has already lifted.
  // Counted as pointer input they would add a second click.
  send(SDL_MOUSEBUTTONUP, 0.5f, 0.5f);
  send(SDL_MOUSEBUTTONDOWN, 0.5f, 0.5f);
  Frame();
  send(SDL_MOUSEBUTTONUP, 0.5f, 0.5f);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIRouting, AListenerThatThrowsIsLoggedAndTheButtonKeepsWorking) {
  engine::Log::Capture log;
  Button& b = MakeButton("Broken", {0, 0, 100, 100}, canvas);
  int clicks = 0;
  // The exception must be caught where the event is raised. If it escaped, it would leave Frame
  // and end the test.
  b.onClick.AddListener([] { throw std::runtime_error("nothing behind this button"); });
  Tap({50, 50});
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] { ++clicks; });
  Tap({50, 50});
  EXPECT_EQ(clicks, 1) << "the event was not left half raised";
  // One line means that the failure was logged once and that the second, working tap added
  // nothing.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].text.starts_with("a button event of Button on 'Broken' failed: nothing behind"))
      << log.Lines()[0].text;
}
