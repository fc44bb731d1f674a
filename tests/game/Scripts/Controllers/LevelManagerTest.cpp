/*
 * Checks when the level manager ends a level and what a revive restores. The tests start the game,
 * set up a level or a duel and begin play, then alter the scene by hand and call the manager
 * directly instead of playing up to the outcome. The verdict is read from the shared game state,
 * so set-up has to come before play, and play before the check.
 */
#include <gtest/gtest.h>

#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;

class LevelManagerTest : public gametest::GameTest {
 protected:
  static LevelManager& Level() { return LevelManager::Instance(); }
  // Spent balls leave the holder; here they are simply taken away.
  static void RemoveBalls() {
    // The loop relies on DestroyImmediate detaching each ball at once: childCount drops on every
    // pass. A destroy deferred to the end of the frame would keep the same first child and never
    // finish.
    engine::Transform& holder = Level().BallHandler->transform();
    while (holder.childCount() > 0) GameObject::DestroyImmediate(&holder.GetChild(0)->gameObject());
  }
};

TEST_F(LevelManagerTest, ANormalLevelCompletesWhenItsHolderIsEmpty) {
  StartGame();
  SetUpLevel(1);  // one L ball
  Game().PlayGame();
  Level().checkIsEmpty();
  // The count is refreshed by checkIsEmpty itself, so it reads 1 here and 0 only after the second
  // call.
  EXPECT_EQ(Level().BallChildCount, 1);
  EXPECT_FALSE(Game().isgameended);
  RemoveBalls();
  Level().checkIsEmpty();
  EXPECT_EQ(Level().BallChildCount, 0);
  EXPECT_TRUE(Game().isgameended);
  EXPECT_EQ(InGameDialogModel::Instance().FinalResultMsg->text(), "Level Complete");
}

TEST_F(LevelManagerTest, AnEmptyHolderEndsNoOtherKindOfLevelAndNoDuel) {
  StartGame();
  // Both levels are of kinds that an empty holder must not complete.
  for (int level : {4, 7}) {
    SetUpLevel(level);
    Game().PlayGame();
    RemoveBalls();
    Level().checkIsEmpty();
    EXPECT_FALSE(Game().isgameended) << level;
    Game().UnLoadLevel();
    Frames(1);
  }
  SetUpLevel(1);  // a normal kind, then a duel set up on top of it
  Game().UnLoadLevel();
  Frames(1);
  SetUpDuel();
  Game().PlayGame();
  RemoveBalls();
  Level().checkIsEmpty();
  EXPECT_FALSE(Game().isgameended);
}

TEST_F(LevelManagerTest, RevivingBringsThePlayerAndItsControlsBack) {
  StartGame();
  SetUpLevel(1);
  Game().PlayGame();
  // The reference is taken while the player is active and stays valid, since the player is only
  // switched off and not destroyed.
  auto& sprite = *Level().Player->GetComponent<engine::SpriteRenderer>();
  sprite.SetColor(engine::Color::red());  // the fatal hit
  Level().Player->SetActive(false);
  PoolingPlayerController::Instance().SetEnabled(false);
  PoolingPlayerController::Instance().HideControllers();
  Level().RevivePlayer();
  EXPECT_TRUE(Level().Player->activeSelf());
  EXPECT_EQ(sprite.color(), engine::Color::white());
  EXPECT_TRUE(PoolingPlayerController::Instance().enabled());
  EXPECT_TRUE(PoolingPlayerController::Instance().Controller->activeSelf());
  EXPECT_TRUE(Game().isrevive);
}

}  // namespace
