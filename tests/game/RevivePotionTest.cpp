#include "RevivePotion.h"

#include <gtest/gtest.h>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"

namespace {

class RevivePotionTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    SetUpLevel(1);
    Game().PlayGame();
  }
  static engine::GameObject& Dialog() { return *Game().ReviveObject; }
  static RevivePotion& Potion() { return *Dialog().GetComponent<RevivePotion>(); }
  static float Fill() { return Potion().ReviveImage->fillAmount(); }
};

TEST_F(RevivePotionTest, LeftAloneItRunsOutAndTheLevelFails) {
  Dialog().SetActive(true);
  EXPECT_EQ(Fill(), 1.0f);
  Seconds(2.5);
  EXPECT_NEAR(Fill(), 0.0f, 1e-4);
  EXPECT_TRUE(Dialog().activeSelf());
  Seconds(0.45);
  EXPECT_TRUE(Dialog().activeSelf());
  EXPECT_FALSE(Game().isgameended);
  Seconds(0.1);
  EXPECT_FALSE(Dialog().activeSelf());
  EXPECT_TRUE(Game().isrevive);
  EXPECT_TRUE(Game().isgameended);
  EXPECT_EQ(InGameDialogModel::Instance().FinalResultMsg->text(), "Level Failed");
}

TEST_F(RevivePotionTest, ClosedBeforeItRunsOutNothingFollows) {
  Dialog().SetActive(true);
  Seconds(1);
  EXPECT_NEAR(Fill(), 0.6f, 1e-3);
  Dialog().SetActive(false);
  Seconds(5);
  EXPECT_FALSE(Game().isrevive);
  EXPECT_FALSE(Game().isgameended);
}

TEST_F(RevivePotionTest, TheCountdownStandsStillAtTimeScaleZeroAndRestartsOnEachShowing) {
  Dialog().SetActive(true);
  Seconds(1);
  Game().Pause();
  Seconds(10);
  EXPECT_TRUE(Dialog().activeSelf());
  EXPECT_NEAR(Potion().secondsLeft(), 2.0f, 1e-3);
  Game().Pause();
  Dialog().SetActive(false);
  Dialog().SetActive(true);
  EXPECT_EQ(Potion().secondsLeft(), 3.0f);
  EXPECT_EQ(Fill(), 1.0f);
}

}  // namespace
