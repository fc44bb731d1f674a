// SDL events as the windowed driver hands them over, built by hand: no SDL initialisation needed.
#include <string>
#include <vector>

#include "InputFixture.h"

using engine::Input;
using engine::Key;
using engine::Vec2;
using namespace inputtest;

class InputEvents : public InputTest {};

TEST_F(InputEvents, PhysicalKeysAndButtonsMapToTheirNamedKeys) {
  struct Case {
    const char* name;
    SDL_Event down, up;
    Key key;
  };
  // Several physical inputs may share one key: Escape, the phone's back button and two pad buttons
  // all arrive as Key::Escape. The digit 0 has its own row because SDL numbers it after 9, so an
  // offset counted from 0 would miss it.
  const Case cases[] = {
      {"Escape", KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyEvent(SDL_SCANCODE_ESCAPE, false), Key::Escape},
      {"phone back button", KeyEvent(SDL_SCANCODE_AC_BACK, true), KeyEvent(SDL_SCANCODE_AC_BACK, false),
       Key::Escape},
      {"gamepad BACK", PadButtonEvent(SDL_CONTROLLER_BUTTON_BACK, true),
       PadButtonEvent(SDL_CONTROLLER_BUTTON_BACK, false), Key::Escape},
      {"gamepad B", PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true),
       PadButtonEvent(SDL_CONTROLLER_BUTTON_B, false), Key::Escape},
      {"gamepad A", PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true),
       PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false), Key::PadA},
      {"gamepad Start", PadButtonEvent(SDL_CONTROLLER_BUTTON_START, true),
       PadButtonEvent(SDL_CONTROLLER_BUTTON_START, false), Key::PadStart},
      {"P", KeyEvent(SDL_SCANCODE_P, true), KeyEvent(SDL_SCANCODE_P, false), Key::P},
      {"0 after 9", KeyEvent(SDL_SCANCODE_0, true), KeyEvent(SDL_SCANCODE_0, false), Key::Num0},
      {"F1", KeyEvent(SDL_SCANCODE_F1, true), KeyEvent(SDL_SCANCODE_F1, false), Key::F1},
      {"keypad Enter", KeyEvent(SDL_SCANCODE_KP_ENTER, true), KeyEvent(SDL_SCANCODE_KP_ENTER, false),
       Key::Return},
      {"d-pad up", PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_UP, true),
       PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_UP, false), Key::PadUp},
      {"Space", KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false), Key::Space},
      {"F12", KeyEvent(SDL_SCANCODE_F12, true), KeyEvent(SDL_SCANCODE_F12, false), Key::F12},
  };
  // The rows share one input state, so each must release its key and end the frame before the
  // next. With Escape still held, the next Escape row would see no new press.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::HandleEvent(c.down);
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    EXPECT_TRUE(Input::GetKey(c.key));
    // The flags are read before this call because the end of the frame clears them. The key itself
    // stays held into the release below.
    Frame();
    Input::HandleEvent(c.up);
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.key));
    Frame();
  }
}

TEST_F(InputEvents, UnmappedKeysAndKeyRepeatChangeNothing) {
  Input::HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  // Ends the first press's went-down flag, so if the flag is set later it can come only from the
  // repeat.
  Frame();
  Input::HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true, /*repeat=*/true));
  Input::HandleEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, true));
  EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "a held key's repeats are not new presses";
  EXPECT_TRUE(Input::GetKey(Key::Space));
  // Looks through the whole key range, since a wrongly mapped Caps Lock could turn up as any other
  // key.
  for (int k = 0; k < engine::kKeyCount; ++k) {
    if (static_cast<Key>(k) != Key::Space) {
      EXPECT_FALSE(Input::GetKey(static_cast<Key>(k))) << k;
    }
  }
}

TEST_F(InputEvents, LosingWindowFocusLetsGoOfHeldKeys) {
  Input::HandleEvent(KeyEvent(SDL_SCANCODE_RIGHT, true));
  // Injected keys are a source of their own, apart from the keyboard, and a focus loss lets go of
  // the keyboard's keys without touching them.
  Input::InjectKey(Key::Space, true);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::HandleEvent(e);
  EXPECT_TRUE(Input::GetKeyUp(Key::Right));
  EXPECT_FALSE(Input::GetKey(Key::Right));
  EXPECT_TRUE(Input::GetKey(Key::Space)) << "the script's keys are not the window's";
}

// SDL reports a touch twice: as finger events and as mouse events from SDL_TOUCH_MOUSEID, which may
// arrive a frame late. Only the finger counts.
TEST_F(InputEvents, ATouchAndItsSyntheticMouseEventsCountOnce) {
  // The window size gives the numbers below: (0.5, 0.25) of 1280 x 720 is (640, 180), and the 1920
  // x 1080 canvas is 1.5 times larger, so (960, 270).
  engine::Viewport::Current() = engine::Viewport::Letterbox(1280, 720);
  Input::HandleEvent(FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // Sent from (5, 5), far from the finger, so that a pointer following the synthetic event would
  // show in the position check.
  Input::HandleEvent(MouseButtonEvent(true, 5, 5, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{640, 180})) << "normalised finger position times the window size";
  EXPECT_NEAR(Input::pointerCanvas().x, 960, 1e-3);
  EXPECT_NEAR(Input::pointerCanvas().y, 270, 1e-3);
  Frame();

  // A second finger neither moves nor releases the pointer.
  Input::HandleEvent(FingerEvent(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  // Finger 7 began the touch and owns the pointer until it lifts, so events carrying another
  // finger's id are passed over.
  Input::HandleEvent(FingerEvent(SDL_FINGERUP, 8, 0.9f, 0.9f));
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{640, 180}));

  // The new place is (0.25 * 1280, 0.5 * 720) = (320, 360), and the release keeps it as the last
  // known position.
  Input::HandleEvent(FingerEvent(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  Input::HandleEvent(FingerEvent(SDL_FINGERUP, 7, 0.25f, 0.5f));
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the touch's own mouse-up has not come yet";
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{320, 360}));
  // Clears the went-up flag of the finger, so that a second release from the late mouse events
  // would be noticed.
  Frame();

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  motion.motion.x = 1;
  Input::HandleEvent(motion);
  Input::HandleEvent(MouseButtonEvent(false, 1, 1, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "no second release";
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{320, 360}));
}

TEST_F(InputEvents, MouseGivesWindowPixelsCanvasAndWorldPositions) {
  engine::Viewport::Current() = engine::Viewport::Letterbox(960, 540);  // half the canvas
  Input::SetMouseScale(2, 2);                                           // a high-DPI window: 480 x 270 points
  // The point (240, 135) is doubled to the pixel (480, 270) by the mouse scale, then doubled again
  // to the canvas point (960, 540), because the window is half the canvas.
  Input::HandleEvent(MouseButtonEvent(true, 240, 135));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{480, 270}));
  EXPECT_EQ(Input::pointerCanvas(), (Vec2{960, 540}));
  EXPECT_EQ(Input::pointerWorld(), (Vec2{0, 0})) << "the canvas centre is the camera's centre";
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(5)) << "out of range reads as not held";
}
