// The plain keyboard controller: arrow presses versus the axis, and a fresh shot per press.
#include <gtest/gtest.h>

#include "Scripts/GamePlayScripts/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Key;

// One character carries the animator flags the tests read, with a muzzle as its child, so shots
// start 0.3 to the right of it and 1.2 above it. SetUp must install the input before any key is
// injected.
class PlayerControllerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Input::Install();
    StartGame();
    engine::Time::SetTimeScale(1);
    shot = GameObject::Create("Shot");
    // An inactive template stays out of ShotsInFlight, which counts just active objects of this
    // name; the copies fired from it have to be active and keep the name to be counted.
    shot->SetActive(false);
    character = GameObject::Create("Character");
    auto& animator = character->AddComponent<engine::Animator>();
    animator.AddBool("IsIdle");
    animator.AddBool("IsLeft");
    animator.AddBool("IsAttack");
    GameObject* muzzle = GameObject::Create("Muzzle", &character->transform());
    muzzle->transform().SetLocalPosition({0.3f, 1.2f, 0});
    controller = &character->AddComponent<PlayerController>();
    controller->guns = {&muzzle->transform()};
    controller->bullet = &shot->transform();
    // Guns and bullet are assigned before this first frame, so the controller's first update
    // already finds them.
    Frames(1);
  }
  void TearDown() override {
    GameTest::TearDown();
    Input::Uninstall();
  }
  bool Param(const char* name) const { return character->GetComponent<engine::Animator>()->GetBool(name); }
  float X() const { return character->transform().position().x; }
  static int ShotsInFlight() {
    int n = 0;
    GameObject::ForEach([&](GameObject& o) { n += o.name() == "Shot" && o.activeSelf(); });
    return n;
  }

  GameObject* shot = nullptr;
  GameObject* character = nullptr;
  PlayerController* controller = nullptr;
};

TEST_F(PlayerControllerTest, StartsIdle) {
  EXPECT_TRUE(Param("IsIdle"));
}

TEST_F(PlayerControllerTest, HeldLeftArrowMovesOnlyOnThePressWithoutTheAxis) {
  struct Case {
    bool axis;
    int framesMoved;
  };
  // One frame's walk at speed 5 and 60 frames a second, about 0.083 units. Ten held frames
  // therefore give 0.083 without the axis and 0.83 with it.
  constexpr float kStep = 5.0f / 60.0f;
  for (const Case c : {Case{false, 1}, Case{true, 10}}) {
    SCOPED_TRACE(c.axis);
    controller->useHorizontalAxis = c.axis;
    // The character is not put back between the rounds, so each distance is measured from where
    // its own round began.
    const float x0 = X();
    Input::InjectKey(Key::Left, true);
    Frames(10);
    EXPECT_NEAR(X() - x0, -static_cast<float>(c.framesMoved) * kStep, 1e-4);
    EXPECT_TRUE(Param("IsLeft"));
    EXPECT_EQ(Param("IsIdle"), !c.axis);  // without the axis, the held key reads as standing
    // Without this release and the frame after it, the second round would find the arrow already
    // down and see no new press.
    Input::InjectKey(Key::Left, false);
    Frames(1);
    EXPECT_TRUE(Param("IsIdle"));
  }
}

TEST_F(PlayerControllerTest, RightArrowPressTurnsRight) {
  controller->useHorizontalAxis = false;
  Input::InjectKey(Key::Left, true);
  Frames(1);
  Input::InjectKey(Key::Left, false);
  Input::InjectKey(Key::Right, true);
  Frames(1);
  EXPECT_FALSE(Param("IsLeft"));
  EXPECT_FALSE(Param("IsIdle"));
}

TEST_F(PlayerControllerTest, ThreeQuickPressesPutThreeShotsInFlight) {
  // Read once, as nothing here moves the character. The shots are bare objects without a component
  // that moves them, so even the first must still lie exactly at the muzzle after six frames.
  const engine::Vec3 muzzle = controller->guns[0]->position();
  for (int i = 0; i < 3; ++i) {
    Input::InjectKey(i == 1 ? Key::W : Key::Space, true);
    Frames(1);
    EXPECT_TRUE(Param("IsAttack"));
    Input::InjectKey(i == 1 ? Key::W : Key::Space, false);
    // This frame with the key up lets the attack flag fall and makes the next Space or W a fresh
    // press.
    Frames(1);
    EXPECT_FALSE(Param("IsAttack"));
  }
  EXPECT_EQ(ShotsInFlight(), 3);
  GameObject::ForEach([&](GameObject& o) {
    if (o.name() == "Shot" && o.activeSelf()) {
      EXPECT_EQ(o.transform().position(), muzzle);
    }
  });
  Input::InjectPointer({960, 540}, true);  // the mouse button fires too
  Frames(1);
  EXPECT_EQ(ShotsInFlight(), 4);
}

}  // namespace
