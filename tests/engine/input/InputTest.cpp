/*
 * Checks when input flags begin and end, how keys and the stick combine into an axis, and how
 * analog controls and window events turn into edges. Input is fed in before a frame, either as SDL
 * events or through the Inject calls, and Frame then runs the fixed steps and the update before
 * clearing the one-frame flags. Probe components sample a reading from inside those callbacks,
 * while simpler tests read Input directly between frames. State carries over from one frame to the
 * next, so tests that loop over cases reset it or release what they pressed.
 */
#include <functional>
#include <string>

#include "InputFixture.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/LogCount.h"

using engine::Axis;
using engine::Input;
using engine::Key;

namespace {

// Reads one input in every FixedUpdate and Update of a frame.
class Probe : public engine::BehaviourOf<Probe> {
 public:
  // Must be set before the first frame in which the probe runs, since calling an empty
  // std::function throws.
  std::function<bool()> read;
  // fixedSteps counts the steps that ran and fixedHits those in which the reading was true, so a
  // missed step can be told from a missed flag.
  int fixedHits = 0, fixedSteps = 0, updateHits = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    if (read()) ++fixedHits;
  }
  void Update() override {
    if (read()) ++updateHits;
  }
  void Clear() { fixedHits = fixedSteps = updateHits = 0; }
};

// One way of pressing and releasing something, with the three readings that should follow it. The
// same checks can then run over injected keys, keyboard events and the pointer.
struct Flow {
  const char* name;
  std::function<void()> press, release;
  std::function<bool()> held, down, up;
};

const Flow kFlows[] = {
    {"injected key", [] { Input::InjectKey(Key::Space, true); }, [] { Input::InjectKey(Key::Space, false); },
     [] { return Input::GetKey(Key::Space); }, [] { return Input::GetKeyDown(Key::Space); },
     [] { return Input::GetKeyUp(Key::Space); }},
    {"keyboard event", [] { Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_W, true)); },
     [] { Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_W, false)); },
     [] { return Input::GetKey(Key::W); }, [] { return Input::GetKeyDown(Key::W); },
     [] { return Input::GetKeyUp(Key::W); }},
    {"injected pointer",
     [] {
       // Press and release use the same position, so the button is the one thing that changes
       // between them.
       Input::InjectPointer({100, 100}, true);
     },
     [] {
       Input::InjectPointer({100, 100}, false);
     },
     [] { return Input::GetMouseButton(0); }, [] { return Input::GetMouseButtonDown(0); },
     [] { return Input::GetMouseButtonUp(0); }},
};

}  // namespace

class InputFlags : public inputtest::InputTest {
 protected:
  // Runs a frame, so probes made earlier count during it as well. Callers therefore clear the
  // counters once all their probes exist.
  Probe& MakeProbe(std::function<bool()> read) {
    auto& p = engine::GameObject::Create("probe")->AddComponent<Probe>();
    p.read = std::move(read);
    Frame();  // started, so it takes part in the fixed steps
    return p;
  }
};

// 0.04 s frames run two fixed steps each.
TEST_F(InputFlags, WentDownAndWentUpLastExactlyOneFrameFixedStepsIncluded) {
  for (const Flow& f : kFlows) {
    SCOPED_TRACE(f.name);
    // Drops the probes of the previous flow, which would otherwise go on running in these frames.
    engine::ResetEngine();
    Probe& down = MakeProbe(f.down);
    Probe& up = MakeProbe(f.up);
    down.Clear(), up.Clear();

    f.press();
    // The press came before the frame, so both fixed steps and the update see the flag: 2 fixed
    // hits and 1 update hit. A flag cleared after the first step would give 1 fixed hit.
    Frame(0.04);
    EXPECT_EQ(down.fixedSteps, 2);
    EXPECT_EQ(down.fixedHits, 2) << "went-down is seen in every fixed step of its frame";
    EXPECT_EQ(down.updateHits, 1);
    EXPECT_TRUE(f.held());
    // Clearing here makes the zero below speak for the second frame alone.
    down.Clear();
    Frame(0.04);
    EXPECT_EQ(down.fixedHits + down.updateHits, 0) << "and not in the next frame";
    EXPECT_TRUE(f.held());
    EXPECT_EQ(up.fixedHits + up.updateHits, 0);

    f.release();
    // The release follows the same rule as the press: its flag lasts for both fixed steps and the
    // update, while held is already false.
    Frame(0.04);
    EXPECT_EQ(up.fixedHits, 2);
    EXPECT_EQ(up.updateHits, 1);
    EXPECT_FALSE(f.held());
    up.Clear();
    Frame(0.04);
    EXPECT_EQ(up.fixedHits + up.updateHits, 0);
  }
}

TEST_F(InputFlags, PressAndReleaseWithinOneFrameStillReadsAsWentDown) {
  for (const Flow& f : kFlows) {
    SCOPED_TRACE(f.name);
    engine::ResetEngine();
    Probe& down = MakeProbe(f.down);
    Probe& up = MakeProbe(f.up);
    Probe& held = MakeProbe(f.held);
    down.Clear(), up.Clear(), held.Clear();
    f.press();
    // Both edges fall before the frame, so went-down and went-up are true together while held is
    // false throughout. Code that looked at held alone would miss such a tap.
    f.release();
    Frame(0.04);
    EXPECT_EQ(down.updateHits, 1);
    EXPECT_EQ(down.fixedHits, 2);
    EXPECT_EQ(up.updateHits, 1);
    EXPECT_EQ(held.updateHits + held.fixedHits, 0);
    Frame(0.04);
    // The counters were not cleared, so the sum of 2 is the one hit each from the frame before,
    // and this frame added none.
    EXPECT_EQ(down.updateHits + up.updateHits, 2) << "gone in the next frame";
  }
}

// Flags set by events are read before the frame runs; Frame() then ends them.
TEST_F(InputFlags, AKeyHeldByTwoSourcesStaysDownUntilBothLetGo) {
  // A key is held while at least one source holds it, and the edges follow that combined state.
  // The second source's press and the first release therefore raise no flag; the last release
  // does.
  Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_LEFT, true));
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Left));
  Input::InjectKey(Key::Left, true);
  EXPECT_FALSE(Input::GetKeyDown(Key::Left)) << "already held: no second went-down";
  Frame();
  Input::InjectKey(Key::Left, false);
  EXPECT_TRUE(Input::GetKey(Key::Left)) << "the keyboard still holds it";
  EXPECT_FALSE(Input::GetKeyUp(Key::Left));
  Frame();
  Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_LEFT, false));
  EXPECT_TRUE(Input::GetKeyUp(Key::Left));
  EXPECT_FALSE(Input::GetKey(Key::Left));
}

// The frame's end clears the flags of the keys that changed, however many did in one frame.
TEST_F(InputFlags, EveryKeyThatChangedInAFrameLosesItsFlagAtItsEnd) {
  // Every round releases what it pressed and ends the frame, so the next count starts with no key
  // held and no flag set.
  for (int count : {1, 8, 9, 30}) {
    SCOPED_TRACE(count);
    // Uses the first values of the key enum as they come, so the enum needs at least 30 entries
    // for the largest count.
    const auto key = [](int k) { return static_cast<Key>(k); };
    for (int k = 0; k < count; ++k) Input::InjectKey(key(k), true);
    for (int k = 0; k < count; ++k) EXPECT_TRUE(Input::GetKeyDown(key(k)));
    Frame();
    for (int k = 0; k < count; ++k) {
      EXPECT_FALSE(Input::GetKeyDown(key(k)));
      EXPECT_TRUE(Input::GetKey(key(k)));
    }
    for (int k = 0; k < count; ++k) Input::InjectKey(key(k), false);
    for (int k = 0; k < count; ++k) EXPECT_TRUE(Input::GetKeyUp(key(k)));
    Frame();
    for (int k = 0; k < count; ++k) EXPECT_FALSE(Input::GetKeyUp(key(k)));
  }
}

class InputAxis : public inputtest::InputTest {};

TEST_F(InputAxis, HorizontalFromKeysPadAndStick) {
  struct Case {
    const char* name;
    std::function<void()> feed;
    float expected;
  };
  // Stick values are divided by 32767, and the dead zone of 0.25 is taken off before rescaling. So
  // 5000 (about 0.15) reads 0, and 20000 (about 0.61) becomes 0.36 / 0.75, about 0.48. Full left
  // is -32768, slightly beyond -1, and still has to read -1.
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"left arrow", [] { Input::InjectKey(Key::Left, true); }, -1},
      {"right arrow", [] { Input::InjectKey(Key::Right, true); }, 1},
      {"A", [] { Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_A, true)); }, -1},
      {"D", [] { Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_D, true)); }, 1},
      {"left and right cancel",
       [] {
         // Opposite directions add up to zero, whichever was pressed first.
         Input::InjectKey(Key::Left, true);
         Input::InjectKey(Key::Right, true);
       },
       0},
      {"A and right arrow cancel",
       [] {
         Input::InjectKey(Key::A, true);
         Input::InjectKey(Key::Right, true);
       },
       0},
      {"d-pad left",
       [] { Input::HandleEvent(inputtest::PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)); }, -1},
      {"stick resting inside the dead zone", [] { Input::HandleEvent(inputtest::StickEvent(5000)); }, 0},
      {"stick full right", [] { Input::HandleEvent(inputtest::StickEvent(32767)); }, 1},
      {"stick full left", [] { Input::HandleEvent(inputtest::StickEvent(-32768)); }, -1},
      {"stick part way, rescaled past the dead zone",
       [] { Input::HandleEvent(inputtest::StickEvent(20000)); }, (20000 / 32767.0f - 0.25f) / 0.75f},
      {"key beats a weaker stick",
       [] {
         // The stick alone would read about 0.48 to the right. The key's -1 replaces it and is not
         // added to it, which would give about -0.52.
         Input::HandleEvent(inputtest::StickEvent(20000));
         Input::InjectKey(Key::Left, true);
       },
       -1},
      {"injected value", [] { Input::InjectAxis(-0.5f); }, -0.5f},
      {"injected value is clamped", [] { Input::InjectAxis(3); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keys and axis values last until released, so without the reset each row would add to the
    // ones before it.
    Input::Reset();
    c.feed();
    EXPECT_NEAR(Input::GetAxis(Axis::Horizontal), c.expected, 1e-5);
    // The lookup by name must give the same value as the enum for each row.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-5);
  }
}

TEST_F(InputAxis, AnUnknownAxisNameIsAnErrorAndReadsZero) {
  // Has to exist before the unknown name is read, so that the error line is caught and can be
  // counted.
  engine::Log::Capture cap;
  // With a key held the real axis reads 1, so the zero below comes from the unknown name and not
  // from an idle axis.
  Input::InjectKey(Key::Right, true);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(engine::testing::ErrorLines(cap), 1u);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1) << "the known axis reads on";
}

TEST_F(InputAxis, RemappedAxisKeysReplaceTheDefaultsAndTheStickStays) {
  const Key left[] = {Key::J, Key::PadX};
  const Key right[] = {Key::L};
  Input::SetAxisKeys(Axis::Horizontal, left, right);
  Input::InjectKey(Key::Left, true);
  EXPECT_EQ(Input::GetAxis(Axis::Horizontal), 0) << "the old key no longer walks";
  // The old Left key is still held here, so -1 also shows that it adds nothing to the new one.
  Input::InjectKey(Key::J, true);
  EXPECT_EQ(Input::GetAxis(Axis::Horizontal), -1);
  Input::Reset();
  // A reset drops the remapping together with the held keys, so it has to be set again before each
  // further source is tried.
  Input::SetAxisKeys(Axis::Horizontal, left, right);
  Input::HandleEvent(inputtest::PadButtonEvent(SDL_CONTROLLER_BUTTON_X, true));
  EXPECT_EQ(Input::GetAxis(Axis::Horizontal), -1);
  Input::Reset();
  Input::SetAxisKeys(Axis::Horizontal, left, right);
  // Remapping replaces the keys alone, so the stick still drives the axis at full value.
  Input::HandleEvent(inputtest::StickEvent(32767));
  EXPECT_EQ(Input::GetAxis(Axis::Horizontal), 1);
  Input::Reset();
  Input::InjectKey(Key::Left, true);
  EXPECT_EQ(Input::GetAxis(Axis::Horizontal), -1) << "a reset brings the default keys back";
}

class InputAnalog : public inputtest::InputTest {};

// The stick and the triggers act as buttons for menus and bindings, with a gap between pressing and
// letting go so a resting hand does not chatter.
TEST_F(InputAnalog, StickDirectionsAndTriggersPressPastHalfWayAndLetGoBelowAThird) {
  auto axis = [](SDL_GameControllerAxis which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(which);
    e.caxis.value = value;
    Input::HandleEvent(e);
  };
  struct Case {
    SDL_GameControllerAxis axis;
    // Selects the half of the axis under test. SDL's y axis grows downwards, so StickUp is the
    // negative side; a trigger has a positive side only.
    Sint16 sign;
    Key key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -1, Key::StickLeft},
      {SDL_CONTROLLER_AXIS_LEFTX, 1, Key::StickRight},
      {SDL_CONTROLLER_AXIS_LEFTY, -1, Key::StickUp},
      {SDL_CONTROLLER_AXIS_LEFTY, 1, Key::StickDown},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, Key::PadRightTrigger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::KeyName(c.key)));
    // As shares of 32767 the four values are about 0.46, 0.61, 0.37 and 0.27. The first is too
    // weak to press, the second presses, the third still holds and the fourth lets go. The cast is
    // needed because the product is an int.
    axis(c.axis, static_cast<Sint16>(c.sign * 15000));  // under half way
    EXPECT_FALSE(Input::GetKey(c.key));
    axis(c.axis, static_cast<Sint16>(c.sign * 20000));
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    // Ends the went-down flag, so the check at the third value would notice a second press.
    Frame();
    axis(c.axis, static_cast<Sint16>(c.sign * 12000));  // between a third and a half: still held
    EXPECT_TRUE(Input::GetKey(c.key));
    EXPECT_FALSE(Input::GetKeyDown(c.key));
    axis(c.axis, static_cast<Sint16>(c.sign * 9000));
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    Frame();
  }
}

class InputWindow : public inputtest::InputTest {};

TEST_F(InputWindow, LosingFocusOrMinimisingGoesToTheBackgroundOnce) {
  auto window = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    Input::HandleEvent(e);
  };
  EXPECT_FALSE(Input::inBackground());
  // Focus loss and minimising are separate reasons for being in the background, and the state
  // lasts while either holds. The edge is raised on entering it, so the second reason adds none.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(Input::inBackground());
  EXPECT_TRUE(Input::WentToBackground());
  window(SDL_WINDOWEVENT_MINIMIZED);  // usually follows the focus loss: still one edge
  Frame();
  EXPECT_FALSE(Input::WentToBackground());
  // Removes one of the two reasons. The window stays in the background until the restore removes
  // the other.
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(Input::inBackground()) << "still minimised";
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(Input::inBackground());
  // Minimising alone is enough to enter the background again, and because the state had been left,
  // it raises a new edge.
  window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(Input::WentToBackground());
}
