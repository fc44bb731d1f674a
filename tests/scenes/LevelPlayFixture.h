#pragma once
// The real menu and level scenes with the real physics world, stepped in frames of one physics step
// (0.02 s), for end-to-end cases of the spawner and of how the level plays.
#include <gtest/gtest.h>

#include <vector>

#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "Scripts/GamePlayScripts/splitball.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameFixture.h"

namespace levelplay {

using engine::GameObject;

class LevelPlayTest : public gametest::GameTest {
 protected:
  static constexpr double kStep = engine::Time::kFixedDeltaTime;

  void SetUp() override {
    GameTest::SetUp();
    engine::Physics2D::Install();
    StartGame();
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Physics2D::Uninstall();
  }

  // Frames of exactly one physics step each (the runtime's float accumulator now and then needs a
  // second frame for a step).
  static void Steps(int n) {
    for (int done = 0; done < n;) {
      engine::Runtime::Frame(kStep);
      done += static_cast<int>(engine::Runtime::FixedStepsLastFrame());
      if (engine::Time::timeScale() == 0) ++done;
    }
  }
  static void PlaySeconds(double seconds) { Steps(static_cast<int>(seconds / kStep + 0.5)); }

  static LevelManager& Level() { return LevelManager::Instance(); }

  // The level's balls in play: the holder's children.
  static std::vector<GameObject*> Balls() {
    std::vector<GameObject*> balls;
    if (!Level().BallHandler) return balls;
    for (engine::Transform* child : Level().BallHandler->transform().children())
      balls.push_back(&child->gameObject());
    return balls;
  }
  static std::vector<GameObject*> Enemies() {
    std::vector<GameObject*> enemies;
    for (engine::Transform* child : Level().EnemyHandler->transform().children()) {
      enemies.push_back(&child->gameObject());
    }
    return enemies;
  }
  // Takes the balls the level placed out of play.
  static void ClearBalls() {
    for (GameObject* ball : Balls()) GameObject::DestroyImmediate(ball);
  }
  // Out of the way of the balls and the enemies, for cases about them alone.
  static void BenchPlayer() { Level().Player->SetActive(false); }
};

}  // namespace levelplay
