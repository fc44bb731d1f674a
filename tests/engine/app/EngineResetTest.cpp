// One reset between runs in the same process: whatever the last run left behind, the next one sees
// the engine as the first run saw it.
#include <gtest/gtest.h>

#include "engine/app/EngineReset.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Viewport.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::GameObject;

constexpr int kBallLayer = 8, kFloorLayer = 9;
constexpr int kLateScene = 7;

int ticks = 0;  // delayed calls and coroutine steps that ran, whichever run started them

class RunTicker : public engine::BehaviourOf<RunTicker> {
 public:
  void Start() override { Invoke("Tick", 0.5); }
  void Tick() { ++ticks; }
  engine::Routine TickEvery(double seconds) {
    for (;;) {
      co_await engine::WaitForSeconds(seconds);
      ++ticks;
    }
  }
  engine::MethodTable Methods() const override {
    static constexpr engine::MethodEntry m[] = {engine::Bind<&RunTicker::Tick>("Tick")};
    return m;
  }
};

// What a run sees: at its start, and after a second of play of a ball dropped onto a floor.
struct Seen {
  bool keyHeld = false, pointerHeld = false, navigation = false, audioPaused = false, quitAsked = false;
  float timeScale = 0;
  engine::Vec2 gravity, camera;
  std::size_t bodiesAtStart = 0, objectsAtStart = 0;
  bool lateSceneBuilt = false;
  double time = 0;
  long long frames = 0;
  float ballY = 0;
  int ticks = 0;

  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "keys " << s.keyHeld << s.pointerHeld << " nav " << s.navigation << " audio paused "
            << s.audioPaused << " quit " << s.quitAsked << " scale " << s.timeScale << " gravity "
            << s.gravity.y << " camera " << s.camera.x << "," << s.camera.y << " bodies " << s.bodiesAtStart
            << " objects " << s.objectsAtStart << " late scene " << s.lateSceneBuilt << " time " << s.time
            << " frames " << s.frames << " ball y " << s.ballY << " ticks " << s.ticks;
}

std::size_t ObjectCount() {
  std::size_t n = 0;
  GameObject::ForEach([&](GameObject&) { ++n; });
  return n;
}

Seen PlayARun() {
  Seen s;
  s.keyHeld = engine::Input::GetKey(engine::Key::Space);
  s.pointerHeld = engine::Input::GetMouseButton(0);
  s.navigation = engine::UISystem::navigationEnabled();
  s.audioPaused = engine::Audio::paused();
  s.quitAsked = engine::Application::QuitRequested();
  s.timeScale = engine::Time::timeScale();
  s.gravity = engine::Physics2D::gravity();
  s.camera = engine::Viewport::Current().cameraCenter;
  s.bodiesAtStart = engine::Physics2D::BodyCount();
  s.objectsAtStart = ObjectCount();
  ticks = 0;

  GameObject* floor = GameObject::Create("Floor");
  floor->SetLayer(kFloorLayer);
  floor->transform().SetPosition({0, -4, 0});
  floor->AddComponent<engine::BoxCollider2D>(engine::Vec2{20, 1});
  GameObject* ball = GameObject::Create("Ball");
  ball->SetLayer(kBallLayer);
  ball->transform().SetPosition({0, -2, 0});
  ball->AddComponent<engine::Rigidbody2D>();
  ball->AddComponent<engine::CircleCollider2D>(0.5f);
  GameObject::Create("RunTicker")->AddComponent<RunTicker>();
  for (int i = 0; i < 60; ++i) engine::Runtime::Frame(1.0 / 60.0);

  s.lateSceneBuilt = GameObject::Find("Late") != nullptr;
  s.time = engine::Time::time();
  s.frames = engine::Time::frameCount();
  s.ballY = ball->transform().position().y;
  s.ticks = ticks;
  return s;
}

// Leaves behind everything a run can leave: live objects with delayed calls and a coroutine, a
// scene about to load, keys and the pointer held, layer pairs and gravity changed, time slowed,
// navigation off, sound held, a quit asked for, the camera moved.
void LeaveItDirty() {
  GameObject* left = GameObject::Create("LeftOver");
  RunTicker& ticker = left->AddComponent<RunTicker>();
  ticker.InvokeRepeating("Tick", 0.1, 0.1);
  ticker.StartCoroutine(ticker.TickEvery(0.1));
  GameObject* body = GameObject::Create("LeftBody");
  body->AddComponent<engine::Rigidbody2D>();
  body->AddComponent<engine::CircleCollider2D>(1.0f);
  engine::Runtime::Frame(1.0 / 60.0);
  engine::SceneManager::Register(kLateScene, "Late", [](engine::Scene&) { GameObject::Create("Late"); });
  engine::SceneManager::LoadScene(kLateScene);
  engine::Input::InjectKey(engine::Key::Space, true);
  engine::Input::InjectPointer({100, 100}, true);
  engine::Physics2D::IgnoreLayerCollision(kBallLayer, kFloorLayer);
  engine::Physics2D::SetGravity({0, -30});
  engine::Time::SetTimeScale(0.25f);
  engine::UISystem::SetNavigationEnabled(false);
  engine::Audio::SetPaused(true);
  engine::Application::Quit();
  engine::Viewport::Current().cameraCenter = {3, 1};
}

class EngineResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::Physics2D::Install();
    engine::Input::Install();
    engine::UISystem::Install();
  }
  void TearDown() override {
    engine::ResetEngine();
    engine::UISystem::Uninstall();
    engine::Input::Uninstall();
    engine::Physics2D::Uninstall();
  }
};

TEST_F(EngineResetTest, ARunAfterADirtyOneStartsAsTheFirstDid) {
  const Seen first = PlayARun();
  // The first run itself is the clean picture: nothing held, the ball resting on the floor, the
  // one delayed call run.
  EXPECT_FALSE(first.keyHeld || first.pointerHeld || first.audioPaused || first.quitAsked);
  EXPECT_EQ(first.objectsAtStart, 0u);
  EXPECT_GT(first.ballY, -3.6f) << "the ball rests on the floor";
  EXPECT_EQ(first.ticks, 1);

  LeaveItDirty();
  engine::ResetEngine();
  EXPECT_EQ(PlayARun(), first);

  // And again, after a reset that came straight after a dirty run's frame.
  LeaveItDirty();
  engine::Runtime::Frame(1.0 / 60.0);
  engine::ResetEngine();
  EXPECT_EQ(PlayARun(), first);
}

}  // namespace
