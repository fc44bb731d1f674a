/*
 * Runs UI tests against the real engine loop without a window. Tests build a scene from canvases,
 * rects and buttons, queue input through the injection calls, and step the runtime by whole frames
 * so that the input takes effect. Engine state is static and shared by the tests in a program, so
 * it is wiped both before and after each one.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace uitest {

// An empty runtime with input and UI installed, one canvas, and helpers to place buttons and tap.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    engine::Input::Install();
    engine::UISystem::Install();
    canvas = MakeCanvas("Canvas");
  }
  // Objects go first, while the UI and input they may use are still installed. The two are then
  // removed in the reverse order of SetUp.
  void TearDown() override {
    Clean();
    engine::UISystem::Uninstall();
    engine::Input::Uninstall();
  }
  // Also puts the viewport back, since a test may have replaced it. A test that calls this midway
  // has to make a new canvas before using that pointer again.
  static void Clean() {
    engine::ResetEngine();
    engine::Viewport::Current() = engine::Viewport{};
  }
  static void Frame() { engine::Runtime::Frame(1.0 / 60.0); }

  static engine::GameObject* MakeCanvas(std::string name, int sortOrder = 0) {
    engine::GameObject* o = engine::GameObject::Create(std::move(name));
    o->AddComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
  }
  // An object whose rect is x, y, w, h inside its parent (top-left anchored).
  static engine::GameObject* MakeRect(std::string name, engine::RectF r, engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create(std::move(name), &parent->transform());
    // Anchor and pivot are both the top left corner, so the position is simply x, y and does not
    // depend on the size.
    o->AddComponent<engine::UIRect>().Place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
    return o;
  }
  // A button with an image; every click adds one to `*clicks`.
  static engine::Button& MakeButton(std::string name, engine::RectF r, engine::GameObject* parent,
                                    int* clicks = nullptr) {
    engine::GameObject* o = MakeRect(std::move(name), r, parent);
    o->AddComponent<engine::Image>("ui/button.svg");
    auto& b = o->AddComponent<engine::Button>();
    // The listener keeps the bare pointer, so the counter must outlive the button and any copies
    // made of it.
    if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // Leaves the pointer held down, so a test can look at the pressed state before it calls
  // PointerUp.
  static void PointerDown(engine::Vec2 at) {
    engine::Input::InjectPointer(at, true);
    Frame();
  }
  static void PointerUp(engine::Vec2 at) {
    engine::Input::InjectPointer(at, false);
    Frame();
  }
  static void Tap(engine::Vec2 at) {
    PointerDown(at);
    PointerUp(at);
  }
  static void TapCentre(const engine::GameObject& o) { Tap(engine::UISystem::CentreOf(o)); }
  // Press and release fall in separate frames, like a Tap.
  static void PressKey(engine::Key key) {
    engine::Input::InjectKey(key, true);
    Frame();
    engine::Input::InjectKey(key, false);
    Frame();
  }

  engine::GameObject* canvas = nullptr;
};

}  // namespace uitest
