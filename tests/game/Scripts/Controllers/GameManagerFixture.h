#pragma once
// One fixture for the GameManager suite, whose tests live in two files like the class itself.
#include <string>

#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameFixture.h"

namespace gametest {

class GameManagerTest : public GameTest {
 protected:
  static InGameDialogModel& Hud() { return InGameDialogModel::Instance(); }
  static SoundManager& Sound() { return SoundManager::Instance(); }
  static std::string TimerText() { return Hud().TimerText->text(); }
  static engine::Color TimerColor() { return Hud().TimerText->color(); }
  static std::string PointsText() { return Hud().PointsText->text(); }
  static bool ControlsShown() { return PoolingPlayerController::Instance().Controller->activeSelf(); }
  static bool ChargeButtonsInteractable() {
    const bool shield = Hud().ShieldSelection[1]->GetComponent<engine::Button>()->interactable();
    const bool spread = Hud().SpreadSelections[1]->GetComponent<engine::Button>()->interactable();
    EXPECT_EQ(shield, spread);
    return shield && spread;
  }
  // A normal level played to `points` and completed as its emptied holder would complete it.
  static void CompleteLevel(int level, int points) {
    SetUpLevel(level);
    Game().PlayGame();
    Game().AddPoints(points);
    Game().LevelComplete();
  }
  static void Leave() {
    Game().UnLoadLevel();
    Frames(1);
  }
};

}  // namespace gametest
