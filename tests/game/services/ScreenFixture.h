#pragma once
// The service fixture with input and UI installed, so screens can be tapped, and helpers to read
// what a screen shows.
#include <string>
#include <string_view>

#include "ServiceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Viewport.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace servicetest {

class ScreenTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    engine::Input::Install();
    engine::UISystem::Install();
    engine::Viewport::Current() = engine::Viewport{};
  }
  void TearDown() override {
    ServiceTest::TearDown();
    engine::UISystem::Uninstall();
    engine::Input::Uninstall();
  }

  static void Tap(engine::Vec2 at) {
    engine::Input::InjectPointer(at, true);
    Frame();
    engine::Input::InjectPointer(at, false);
    Frame();
  }
  // Active objects only: a closed screen must not be found.
  static engine::GameObject* Shown(std::string_view name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  // The text of a shown object, or "<missing>".
  static std::string TextOf(std::string_view name) {
    engine::GameObject* o = Shown(name);
    const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<missing>";
  }
  static std::string SpriteOf(std::string_view name) {
    engine::GameObject* o = Shown(name);
    const engine::Image* image = o ? o->GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite : "<missing>";
  }
  static engine::RectF RectOf(std::string_view name) {
    engine::GameObject* o = Shown(name);
    return o ? engine::UISystem::RectOf(*o) : engine::RectF{};
  }
  static bool Inside(engine::RectF inner, engine::RectF outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }
  static bool Overlap(engine::RectF a, engine::RectF b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
};

}  // namespace servicetest
