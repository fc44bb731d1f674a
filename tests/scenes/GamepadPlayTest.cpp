// The whole game from a gamepad and from the keyboard alone, through the real scenes: SDL's virtual
// gamepad stands in for a plugged-in one and its events arrive as the windowed driver hands them on.
#include <SDL.h>

#include "Controls/ControlBindings.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Input;
using engine::Key;
using scenetest::SceneTest;

// A gamepad plugged in for one test; its button and stick changes reach Input through SDL's queue.
class VirtualPad {
 public:
  // Each step depends on the one before. If the subsystem doesn't start or the attach gives a
  // negative index, joystick_ stays null and plugged() is false, so tests assert plugged() before
  // they touch the pad.
  VirtualPad() {
    ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok_) return;
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    // Drains the queue after the attach so that Input hears of the new device before a test asks
    // for its gamepad count.
    Pump();
    joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
  }
  // A pad the test has already unplugged has a null joystick_ and isn't detached twice. Unplugging
  // comes first because it still needs the subsystem, which is given back only if its start
  // succeeded.
  ~VirtualPad() {
    if (joystick_) Unplug();
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Not copyable, since two copies would each close the same joystick handle and detach the same
  // index.
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  // Empties SDL's queue into Input. SDL_PollEvent also updates the joysticks, which is what turns
  // a virtual button or axis change into an event, so each change below is followed by a call to
  // this.
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Input::HandleEvent(e);
  }
  // The button stays as set until the next call, so a test can hold it over many frames. Needs a
  // plugged pad, as joystick_ is passed on unchecked.
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    Pump();
  }
  void Stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    Pump();
  }
  // Down for one frame, up in the next.
  void Press(SDL_GameControllerButton b) {
    // A frame runs with the button down and another with it up, so two presses in a row reach the
    // game as two separate presses.
    Button(b, true);
    SceneTest_Frame();
    Button(b, false);
    SceneTest_Frame();
  }
  // Closes the handle, then detaches the device. Clearing joystick_ tells the destructor that
  // nothing is left to unplug, and the last Pump carries the removal to Input.
  void Unplug() {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    Pump();
  }

 private:
  // This class is not a test fixture, so it steps the runtime itself, with the same frame length
  // the fixture uses.
  static void SceneTest_Frame() { engine::Runtime::Frame(scenetest::kFrame); }
  bool ok_ = false;
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadPlayTest : public SceneTest {
 protected:
  static const engine::GameObject* FocusedObject() {
    const engine::Button* b = engine::UISystem::Focused();
    return b ? &b->gameObject() : nullptr;
  }
  // Moves the focus with PRESS (one step per call) until it rests on NAME.
  template <class Step>
  static bool FocusOn(std::string_view name, Step step) {
    const SDL_GameControllerButton route[] = {SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                              SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                              SDL_CONTROLLER_BUTTON_DPAD_LEFT};
    // Tries up to six steps down, then right, up and left, each direction going on from where the
    // last one stopped. That is at most 24 steps and not a full search: a target off this route
    // gives false. The focus is compared before each step, so nothing moves if it already rests on
    // the target.
    for (SDL_GameControllerButton direction : route) {
      for (int i = 0; i < 6; ++i) {
        if (FocusedObject() == Named(name)) return true;
        step(direction);
      }
    }
    // The loop compares before it steps, so the landing place of the very last step is checked
    // here.
    return FocusedObject() == Named(name);
  }
  static engine::GameObject& Shot() { return *PoolingPlayerController::Instance().projectile(); }
};

TEST_F(GamepadPlayTest, APadPlaysFromTheMainMenuIntoLevelOneFiresPausesResumesAndBacksOut) {
  VirtualPad pad;
  StartGame();
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  ASSERT_EQ(Input::GamepadCount(), 1);
  auto step = [&](SDL_GameControllerButton b) { pad.Press(b); };

  ASSERT_TRUE(FocusOn("MainMenuPlayButton", step));
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown("WorldSelection"));
  ASSERT_TRUE(FocusOn("TownWorldButton", step));
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(FocusOn("LevelButton1", step));
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  // Each press of A is meant to turn a comic page. With no comic showing the loop doesn't run, and
  // the limit of ten keeps a comic that never closes from hanging the test; the next assertion
  // then fails instead.
  for (int page = 0; page < 10 && UIController::Instance().comicShowing(); ++page)
    pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(FocusedObject(), Named("PlayButton")) << "the start screen opens on its play button";
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(engine::Time::timeScale(), 1.0f);
  Seconds(1);

  // The stick walks, past its dead zone.
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  const float x = player.transform().position().x;
  // 32767 is the largest value of a Sint16 axis, the stick pushed fully right. It keeps that value
  // until it is set back to 0, without which the player would walk on through the checks that
  // follow.
  pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Seconds(0.5);
  pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_GT(player.transform().position().x, x + 1);

  // A fires.
  Game().AddPoints(10);
  // The same button that confirmed in the menus now fires. One shot costs one point, so the 10
  // just added become 9.
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Shot().activeSelf());
  EXPECT_EQ(Game().Points(), 9);

  // Start pauses and resumes.
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Game().Paused());
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(Game().Paused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Paused again, the pad backs out of the level to its world.
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(FocusOn("LeaveLevelButton", step));
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  // A game under way asks once before it is left; the question opens on its safe answer.
  EXPECT_EQ(FocusedObject(), Named("LeaveStayButton"));
  ASSERT_TRUE(FocusOn("LeaveConfirmButton", step));
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  Frames(2);
  EXPECT_TRUE(Shown("World1Levels"));
  // IsInitialized is asked first so that Instance() is not called when there is no level manager.
  // A manager that is gone and one that is merely inactive both pass.
  EXPECT_FALSE(LevelManager::IsInitialized() && LevelManager::Instance().isActiveAndEnabled());
}

TEST_F(GamepadPlayTest, APadUnpluggedMidLevelLetsGoAndOnePluggedInPlaysOn) {
  StartGame();
  StartLevelFromCommandLine(2);
  Frames(1);
  Tap("PlayButton");
  Seconds(1);
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    // The button is never released before the pad is pulled out, so the axis can return to 0 only
    // because Input drops the held state with the device.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frames(10);
    EXPECT_LT(Input::GetAxis(engine::Axis::Horizontal), 0);
    pad.Unplug();
    EXPECT_EQ(Input::GamepadCount(), 0);
    EXPECT_EQ(Input::GetAxis(engine::Axis::Horizontal), 0) << "a pad pulled out walks no further";
    const float x = player.transform().position().x;
    Frames(10);
    // Compared exactly: even a small drift over the ten frames would show that some movement was
    // still held.
    EXPECT_EQ(player.transform().position().x, x);
  }
  // The first pad's scope has ended, so its subsystem hold is released before this one takes its
  // own.
  VirtualPad again;
  ASSERT_TRUE(again.plugged());
  EXPECT_EQ(Input::GamepadCount(), 1);
  again.Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(Game().Paused());
}

TEST_F(GamepadPlayTest, TheKeyboardPausesWithPAndAnswersTheReviveOfferWithReturn) {
  StartGame();
  StartLevelFromCommandLine(2);
  Frames(1);
  Tap("PlayButton");
  Seconds(1);
  Press(Key::P);
  ASSERT_TRUE(Game().Paused());
  Press(Key::P);
  ASSERT_FALSE(Game().Paused());

  DropABallOnThePlayer();
  ASSERT_TRUE(RunUntil([] { return Shown("ReviveObject"); }, 3)) << "the revive offer";
  EXPECT_EQ(FocusedObject(), Named("ReviveButton"));
  Press(Key::Left);  // the arrows reach the other answer and back
  EXPECT_EQ(FocusedObject(), Named("ReviveCancelButton"));
  Press(Key::Right);
  // Return answers with whichever button has the focus, so isrevive below also proves that the
  // right arrow came back from the cancel button.
  Press(Key::Return);
  EXPECT_FALSE(Shown("ReviveObject"));
  EXPECT_TRUE(Game().isrevive);
  EXPECT_TRUE(RunUntil([] { return PoolingPlayerController::Instance().isActiveAndEnabled(); }, 1));
  EXPECT_FALSE(engine::UISystem::navigationEnabled()) << "back in play, the arrows walk again";
}

TEST_F(GamepadPlayTest, LosingTheWindowsFocusInPlayOpensThePauseScreen) {
  StartGame();
  StartLevelFromCommandLine(1);
  Frames(1);
  // The focus events are built by hand and given straight to Input, without passing through SDL's
  // queue.
  SDL_Event away{};
  away.type = SDL_WINDOWEVENT;
  away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::HandleEvent(away);
  Frames(1);
  EXPECT_FALSE(Game().Paused()) << "the start screen is not play";
  // Copying the loss event keeps its window type, and only the kind of window event changes. The
  // focus is given back here so that the later loss is a real change again.
  SDL_Event back = away;
  back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Input::HandleEvent(back);

  Tap("PlayButton");
  Seconds(1);
  Input::HandleEvent(away);
  Frames(1);
  EXPECT_TRUE(Game().Paused());
  EXPECT_TRUE(Shown("StartScreen"));
  Input::HandleEvent(back);
  // Several frames run so that an unwanted resume would have time to show.
  Frames(5);
  EXPECT_TRUE(Game().Paused()) << "coming back leaves the game paused until the player resumes";
}

TEST_F(GamepadPlayTest, TheReviveOfferWaitsWhileTheWindowIsAway) {
  StartGame();
  StartLevelFromCommandLine(2);
  Frames(1);
  Tap("PlayButton");
  Seconds(1);
  DropABallOnThePlayer();
  ASSERT_TRUE(RunUntil([] { return Shown("ReviveObject"); }, 3)) << "the revive offer";
  SDL_Event away{};
  away.type = SDL_WINDOWEVENT;
  away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::HandleEvent(away);
  // Had the countdown kept running, the offer would have closed within this time and the game
  // would have ended.
  Seconds(10);  // far longer than the offer's own countdown
  EXPECT_TRUE(Shown("ReviveObject")) << "the offer ran out while nobody could answer it";
  EXPECT_FALSE(Game().isgameended);

  SDL_Event back = away;
  back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Input::HandleEvent(back);
  // The frame lets the game act on the returned focus before the time scale is read.
  Frames(1);
  EXPECT_GT(engine::Time::timeScale(), 0.0f) << "coming back lets the offer's countdown run on";
  Press(Key::Return);
  EXPECT_FALSE(Shown("ReviveObject"));
  EXPECT_TRUE(Game().isrevive);
}

TEST_F(GamepadPlayTest, ARemappedFireKeyFiresAndTheOldOneDoesNot) {
  StartGame();
  // The change is made on a local copy, and SetControls hands it back before the level starts.
  // Bind returning nullopt means here that the key was accepted.
  ControlBindings bindings = Controls();
  ASSERT_EQ(bindings.Bind(ControlAction::Fire, ControlDevice::Keyboard, Key::F), std::nullopt);
  SetControls(bindings);
  StartLevelFromCommandLine(2);
  Frames(1);
  Tap("PlayButton");
  Seconds(1);
  Game().AddPoints(10);
  Press(Key::Space);
  // Extra frames give a wrongly fired shot time to appear; the untouched 10 points confirm that
  // none was paid for.
  Frames(2);
  EXPECT_FALSE(Shot().activeSelf()) << "Space fires no more";
  EXPECT_EQ(Game().Points(), 10);
  Press(Key::F);
  EXPECT_TRUE(Shot().activeSelf());
  EXPECT_EQ(Game().Points(), 9);
}

}  // namespace
