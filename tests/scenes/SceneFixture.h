#pragma once
// End-to-end tests through the real scenes, headless: the engine's services installed as the app
// installs them, an empty store in memory, the local game service in memory, fixed seed, and
// frames of 1/60 s. Buttons are tapped where a person would tap them, through the injected pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/Layers.h"
#include "automation/Autoplay.h"
#include "automation/GameSetup.h"
#include "engine/app/EngineReset.h"
#include "engine/app/HeadlessFrontend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "services/LocalGameService.h"

namespace scenetest {

constexpr double kFrame = 1.0 / 60.0;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StartEngineServices(true);
    Restart();
  }
  void TearDown() override {
    StopAutoplay();
    engine::ResetEngine();
    engine::StopEngineServices();
  }

  // Everything afresh, as a new run of the app with an empty store.
  static void Restart() { ResetForNewRun(7); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Frame(kFrame);
  }
  static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  // Runs frames until `done` or the time is up; returns whether it got there.
  static bool RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine::Runtime::Frame(kFrame);
    }
    return done();
  }

  // The menu scene and its first frame, as at the start of the app.
  static void StartGame() {
    RegisterGameScenes();
    StartMenu();
    Frames(1);
  }

  static engine::GameObject* Named(std::string_view name) { return engine::GameObject::Find(name); }
  static bool Shown(std::string_view name) {
    const engine::GameObject* o = Named(name);
    return o && o->activeInHierarchy();
  }
  // A press at the button's centre in one frame and the release in the next, as a finger does.
  static void Tap(std::string_view name) {
    engine::GameObject* o = Named(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name;
    const engine::Vec2 at = engine::UISystem::CentreOf(*o);
    engine::Input::InjectPointer(at, true);
    Frames(1);
    engine::Input::InjectPointer(at, false);
    Frames(1);
  }
  // A key down for one frame.
  static void Press(engine::Key key) {
    engine::Input::InjectKey(key, true);
    Frames(1);
    engine::Input::InjectKey(key, false);
    Frames(1);
  }

  // Pages through the comic shown before level 1 is first played, one press a page.
  static void TurnComicPages() {
    for (int page = 0; page < 10 && UIController::Instance().comicShowing(); ++page)
      Press(engine::Key::Return);
  }

  static GameManager& Game() { return GameManager::Instance(); }
  static InGameDialogModel& Hud() { return InGameDialogModel::Instance(); }
  static bool ResultsShown() {
    return Hud().EndGamePanel->activeInHierarchy() &&
           Hud().FinalResultMsg->gameObject().activeInHierarchy() && !Hud().IsInvoking("PointsAnim");
  }
  // The lowest ball in play, or null.
  static engine::GameObject* LowestBall() {
    engine::GameObject* lowest = nullptr;
    if (!LevelManager::IsInitialized() || !LevelManager::Instance().BallHandler) return nullptr;
    for (engine::Transform* t : LevelManager::Instance().BallHandler->transform().children()) {
      engine::GameObject& ball = t->gameObject();
      if (!ball.activeInHierarchy()) continue;
      if (!lowest || ball.transform().position().y < lowest->transform().position().y) lowest = &ball;
    }
    return lowest;
  }
  // Once the grace of the player's activation is over, a ball dropped onto its head hits it.
  static void DropABallOnThePlayer() {
    PoolingPlayerController& player = PoolingPlayerController::Instance();
    ASSERT_TRUE(RunUntil([&] { return !player._revivingpause; }, 3));
    engine::GameObject* ball = LowestBall();
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 p = player.transform().position();
    ball->transform().SetPosition({p.x, p.y + 2.2f, 0});
    ball->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -3});
    ASSERT_TRUE(RunUntil([&] { return !player.enabled(); }, 1)) << "the ball never reached the player";
  }

  // The balls in play: active direct children of the level's ball holder.
  static int LiveBalls() {
    if (!LevelManager::IsInitialized() || !LevelManager::Instance().BallHandler) return 0;
    int n = 0;
    for (const engine::Transform* t : LevelManager::Instance().BallHandler->transform().children()) {
      if (t->gameObject().activeInHierarchy()) ++n;
    }
    return n;
  }
};

}  // namespace scenetest
