// The loading overlay through the real menu scene: up for 2 seconds of game time from each
// activation, fading meanwhile, never in the way of a press, and gone when play is chosen.
#include <gtest/gtest.h>

#include "LoadingFadeOut.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;

class LoadingFadeOutTest : public gametest::GameTest {
 protected:
  static GameObject& Overlay() { return *UIController::Instance().LoadingOverlay; }
  static float Opacity() { return Overlay().GetComponent<engine::Image>()->color.a; }
};

TEST_F(LoadingFadeOutTest, ShownAtTheStartItIsHiddenAtTwoSeconds) {
  StartGame();
  ASSERT_TRUE(Overlay().activeInHierarchy());
  Seconds(1);
  EXPECT_TRUE(Overlay().activeInHierarchy());
  EXPECT_GT(Opacity(), 0.0f);
  EXPECT_LT(Opacity(), 1.0f) << "fading";
  Seconds(0.95);
  EXPECT_TRUE(Overlay().activeInHierarchy());
  Seconds(0.1);
  EXPECT_FALSE(Overlay().activeInHierarchy());

  // Each activation counts afresh, in game time: frozen time keeps it up.
  Overlay().SetActive(true);
  EXPECT_EQ(Opacity(), 1.0f);
  engine::Time::SetTimeScale(0);
  Seconds(3);
  EXPECT_TRUE(Overlay().activeInHierarchy());
  engine::Time::SetTimeScale(1);
  Seconds(2.05);
  EXPECT_FALSE(Overlay().activeInHierarchy());
}

TEST_F(LoadingFadeOutTest, ItTakesNoPressesAndGivesWayToALevel) {
  StartGame();
  GameObject* play = GameObject::Find("MainMenuPlayButton");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(engine::UISystem::ButtonAt(engine::UISystem::CentreOf(*play)),
            play->GetComponent<engine::Button>());
  UIController::Instance().SetLevelValue(5);
  EXPECT_FALSE(Overlay().activeInHierarchy()) << "the start screen is not hidden behind it";
}

}  // namespace
