#pragma once
// A headless renderer at 1920 x 1080 (one world unit = 100 pixels, world origin at the centre),
// a camera with a known background, and helpers to place sprites and UI and take a picture.
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace rendertest {

inline constexpr Rgba kBackground{26, 26, 77};  // 0.1, 0.1, 0.3

class SceneTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::UISystem::Install();
    renderer = engine::Renderer::Create({.headless = true});
    ASSERT_NE(renderer, nullptr);
    auto& camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera.backgroundColor = {0.1f, 0.1f, 0.3f, 1};
  }
  void TearDown() override {
    renderer.reset();
    engine::UISystem::Uninstall();
    RenderTest::TearDown();
  }

  // Canvas pixel of a world point (y up, origin in the middle).
  static int Px(float worldX) { return static_cast<int>(960 + worldX * 100); }
  static int Py(float worldY) { return static_cast<int>(540 - worldY * 100); }

  engine::SpriteRenderer& AddSprite(const std::string& name, const std::string& svg, engine::Vec2 at,
                                    engine::Vec2 size, engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().SetPosition({at.x, at.y, 0});
    return o->AddComponent<engine::SpriteRenderer>(svg, size);
  }

  engine::GameObject* Canvas() {
    if (!canvas_) {
      canvas_ = engine::GameObject::Create("Canvas");
      canvas_->AddComponent<engine::Canvas>();
    }
    return canvas_;
  }
  // A UI object at x, y, w, h on the canvas (top-left anchored).
  engine::GameObject* AddRect(const std::string& name, engine::RectF r) {
    engine::GameObject* o = engine::GameObject::Create(name, &Canvas()->transform());
    o->AddComponent<engine::UIRect>().Place({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0});
    return o;
  }

  std::unique_ptr<Picture> Shoot(const std::string& name = "shot.png") {
    const std::string png = PathIn(name).string();
    EXPECT_TRUE(renderer->Screenshot(png));
    return std::make_unique<Picture>(png);
  }

  std::unique_ptr<engine::Renderer> renderer;

 private:
  engine::GameObject* canvas_ = nullptr;
};

}  // namespace rendertest
