// Every change to the input reaches its state as an op a recorder sees; applied again on a fresh
// input they give the same state; while a playback holds the input, only its ops get through.
#include <vector>

#include "InputFixture.h"
#include "engine/input/InputState.h"

namespace {

using engine::Input;
using engine::InputOp;
using engine::Key;

class InputOps : public inputtest::InputTest {};

struct Tape final : engine::InputListener {
  std::vector<InputOp> ops;
  int clears = 0;
  void OnInput(const InputOp& op) override { ops.push_back(op); }
  void OnFrameCleared() override { ++clears; }
};

// What the game can read of the input, to compare two inputs by.
struct Reading {
  bool space, spaceDown, left, escape, button, buttonDown, background;
  float axis;
  engine::Vec2 pointer, downAt;
  bool operator==(const Reading&) const = default;
  static Reading Now() {
    return {Input::GetKey(Key::Space), Input::GetKeyDown(Key::Space),
            Input::GetKey(Key::Left),  Input::GetKey(Key::Escape),
            Input::GetMouseButton(0),  Input::GetMouseButtonDown(0),
            Input::inBackground(),     Input::GetAxis(engine::Axis::Horizontal),
            Input::pointerCanvas(),    Input::pointerDownCanvas()};
  }
};

TEST_F(InputOps, EverySourceIsSeenAndReplaysToTheSameState) {
  Tape tape;
  Input::SetListener(&tape);
  Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_SPACE, true));
  Input::HandleEvent(inputtest::PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true));
  Input::HandleEvent(inputtest::StickEvent(-30000));
  Input::HandleEvent(inputtest::MouseButtonEvent(true, 333, 222));
  Input::InjectKey(Key::Left, true);
  Input::InjectAxis(0.5f);
  const Reading live = Reading::Now();
  Frame();
  EXPECT_EQ(tape.clears, 1);
  ASSERT_GE(tape.ops.size(), 6u);
  Input::SetListener(nullptr);

  Input::Reset();
  for (const InputOp& op : tape.ops) Input::Apply(op);
  EXPECT_EQ(Reading::Now(), live);
}

TEST_F(InputOps, WhatIsHeldIsRestoredWithoutPressesAndAPlaybackShutsOutLiveInput) {
  Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_LEFT, true));
  Input::HandleEvent(inputtest::MouseButtonEvent(true, 100, 50));
  Frame();
  const Reading held = Reading::Now();
  const std::vector<InputOp> snapshot = Input::HeldNow();

  Input::Reset();
  Input::SetPlaybackOnly(true);
  for (const InputOp& op : snapshot) Input::PlayBack(op);
  Input::ClearFrameFlags();
  EXPECT_EQ(Reading::Now(), held);
  EXPECT_FALSE(Input::GetKeyDown(Key::Left)) << "held since before, not pressed now";

  Input::HandleEvent(inputtest::KeyEvent(SDL_SCANCODE_SPACE, true));
  Input::InjectKey(Key::Escape, true);
  Input::HandleEvent(inputtest::MouseButtonEvent(false, 100, 50));
  EXPECT_EQ(Reading::Now(), held) << "the keyboard, the mouse and the script change nothing";
  Input::PlayBack(InputOp::OfKey(Key::Space, engine::input_detail::kKeyboard, true));
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));

  Input::SetPlaybackOnly(false);
  Input::InjectKey(Key::Escape, true);
  EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputOps, PointerPositionsDoNotDependOnTheWindowsSize) {
  // The same place on the canvas, from windows of two sizes, reads the same to the last bit.
  engine::Viewport::Current() = engine::Viewport::Letterbox(1366, 768);
  Input::InjectPointer({700.3f, 401.7f}, true);
  const engine::Vec2 small = Input::pointerCanvas();
  Input::Reset();
  engine::Viewport::Current() = engine::Viewport::Letterbox(3840, 2160);
  Input::InjectPointer({700.3f, 401.7f}, true);
  EXPECT_EQ(Input::pointerCanvas().x, small.x);
  EXPECT_EQ(Input::pointerCanvas().y, small.y);
  EXPECT_EQ(small.x, 700.3125f) << "on the 1/16 pixel grid";
}

}  // namespace
