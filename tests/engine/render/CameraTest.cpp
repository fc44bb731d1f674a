#include <gtest/gtest.h>

#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;
using engine::GameObject;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }
  static Camera& AddCamera(const char* name, engine::Vec3 at) {
    auto& camera = GameObject::Create(name)->AddComponent<Camera>();
    camera.transform().SetPosition(at);
    return camera;
  }
};

// The main camera is asked for every frame and kept between changes: each camera going live or
// leaving, in any order, must still decide it.
TEST_F(CameraTest, TheOldestLiveCameraIsMainThroughEveryChange) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = AddCamera("A", {1, 0, -10});
  Camera& b = AddCamera("B", {2, 0, -10});
  EXPECT_EQ(Camera::main(), &a);

  a.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &b);
  engine::Runtime::Frame(1.0 / 60);
  EXPECT_EQ(engine::Viewport::Current().cameraCenter, (engine::Vec2{2, 0}));

  // Going live again, the older one takes over from the one asked for meanwhile.
  a.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &a);
  engine::Runtime::Frame(1.0 / 60);
  EXPECT_EQ(engine::Viewport::Current().cameraCenter, (engine::Vec2{1, 0}));

  // A newer camera does not.
  Camera& c = AddCamera("C", {3, 0, -10});
  EXPECT_EQ(Camera::main(), &a);

  GameObject::DestroyImmediate(&a.gameObject());
  EXPECT_EQ(Camera::main(), &b);
  b.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &c);
  c.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &b);
}

}  // namespace
