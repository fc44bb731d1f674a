/*
 * Drives the revive dialog through a running level 1 and checks the two flags it leaves on the
 * game, isrevive and isgameended. The countdown lasts 3 seconds of game time while its image
 * empties in the first 2.5, so the tests step to either side of those marks. Running out and
 * declining both fail the level, accepting brings the player back, and merely hiding the dialog
 * does neither. Frames are stepped by hand, so each check sees the state after a known stretch of
 * time.
 */
#include <gtest/gtest.h>

#include "RevivePotion.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"

namespace {

class RevivePotionTest : public gametest::GameTest {
 protected:
  // The base reset comes first, since it would wipe out anything started before it; menu, level 1
  // and play then follow in a player's order.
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
  // 2.5 + 0.45 = 2.95 s is just short of the limit, and the next 0.1 s steps over it.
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
  // The fill is 1 - 1/2.5 = 0.6 after one second.
  EXPECT_NEAR(Fill(), 0.6f, 1e-3);
  Dialog().SetActive(false);
  // Long past the limit: a countdown that outlived the hiding would have set both flags by now.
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

TEST_F(RevivePotionTest, AcceptingClosesTheDialogAndBringsThePlayerBackForGood) {
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  engine::GameObject& body = *LevelManager::Instance().Player;
  // As the fatal hit leaves it: the controller off and the death two seconds away.
  player.SetEnabled(false);
  player.Invoke("DieAnim", 2);
  ASSERT_TRUE(Game().OfferRevive());
  Seconds(1);
  Potion().Accept();
  EXPECT_FALSE(Dialog().activeSelf());
  EXPECT_TRUE(Game().isrevive);
  EXPECT_TRUE(body.activeSelf());
  EXPECT_TRUE(player.enabled());
  Seconds(5);
  EXPECT_TRUE(body.activeSelf()) << "the pending death was called off";
  EXPECT_FALSE(Game().isgameended);
}

TEST_F(RevivePotionTest, AcceptingAfterTheDeathHasRunStillRevives) {
  PoolingPlayerController& player = PoolingPlayerController::Instance();
  player.SetEnabled(false);
  player.Invoke("DieAnim", 2);
  ASSERT_TRUE(Game().OfferRevive());
  // 2.5 s lies between the death at 2 s and the end of the countdown at 3 s, so the player is
  // already hidden while the dialog is still open.
  Seconds(2.5);
  EXPECT_FALSE(LevelManager::Instance().Player->activeSelf());
  EXPECT_FALSE(Game().isgameended) << "the death waits for the open dialog";
  Potion().Accept();
  EXPECT_TRUE(LevelManager::Instance().Player->activeSelf());
  Seconds(3);
  EXPECT_FALSE(Game().isgameended);
}

TEST_F(RevivePotionTest, DecliningRunsItOutAtOnce) {
  ASSERT_TRUE(Game().OfferRevive());
  Seconds(0.5);
  Potion().Decline();
  EXPECT_FALSE(Dialog().activeSelf());
  EXPECT_TRUE(Game().isrevive);
  EXPECT_TRUE(Game().isgameended);
  EXPECT_EQ(InGameDialogModel::Instance().FinalResultMsg->text(), "Level Failed");
}

TEST_F(RevivePotionTest, TheReviveIsOfferedOncePerLevelAndNeverInADuelOrAfterTheEnd) {
  Game().isrevive = true;
  EXPECT_FALSE(Game().OfferRevive());
  // Clearing the flag leaves the finished level as the reason for the next refusal.
  Game().isrevive = false;
  Game().LevelComplete();
  EXPECT_FALSE(Game().OfferRevive());
  EXPECT_FALSE(Dialog().activeSelf());
  Game().UnLoadLevel();
  Frames(1);
  SetUpDuel();
  Game().PlayGame();
  EXPECT_FALSE(Game().OfferRevive());
  EXPECT_FALSE(Dialog().activeSelf());
}

}  // namespace
