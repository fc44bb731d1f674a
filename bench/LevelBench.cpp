// One frame of level 30 a minute into play: the real game started headless as the scene tests start
// it (silent audio, no window, an empty store in memory, fixed seed), the level set up from the
// command line, its play button tapped by the autoplay bot, then 3600 frames of 1/60 s so that all
// its waves are out. Beside it the physics of that moment alone: our layer's step on the live game,
// and a bare Box2D world holding copies of the same bodies, so the ratio shows the layer's cost.
//
// Nothing may end the level while it is measured: its clock is stopped (level 30 is timed and its
// clock would end it at 60 s), and once the player's grace is over balls and enemies pass through it,
// as they do during the grace itself. With the bot the player walks and fires as in real play; idle,
// nothing is shot and the waves pile up.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "Autoplay.h"
#include "BenchSupport.h"
#include "GameSetup.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Utils/Layers.h"
#include "engine/app/HeadlessFrontend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "services/LocalGameService.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 30;
constexpr int kTapFrames = 600;        // for the bot to reach the play button
constexpr int kPlayFrames = 3600;      // a minute of play before measuring
constexpr int kMeasuredFrames = 540;   // one wave interval of level 30 (9 s)
constexpr int kMeasuredSteps = 450;    // the same 9 s in physics steps
constexpr int kBallLayer = 8, kPlayerLayer = 9, kEnemyLayer = 12;
constexpr int kBox2dLayers = 16;       // category bits of Box2D's own filter
constexpr float kStep = 0.02f;
constexpr int kVelocityIterations = 8, kPositionIterations = 3;

std::size_t EnabledBodies(const b2World& world) {
  std::size_t n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->IsEnabled() ? 1 : 0;
  return n;
}

std::size_t TouchingContacts(const b2World& world) {
  std::size_t n = 0;
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
  return n;
}

// The real game a minute into level 30; everything is torn down again when it goes.
class LevelAtOneMinute {
 public:
  explicit LevelAtOneMinute(bool botPlays) {
    engine::Log::SetEchoToStderr(false);  // the level logs every wall hit and wave
    engine::StartEngineServices(true);
    ResetForNewRun(7);

    RegisterGameScenes();
    StartMenu();
    engine::Runtime::Frame(kFrame);
    StartLevelFromCommandLine(kLevel);
    StartAutoplay();
    for (int i = 0; i < kTapFrames && engine::Time::timeScale() <= 0; ++i) engine::Runtime::Frame(kFrame);
    if (engine::Time::timeScale() <= 0) {
      error_ = "the bot never tapped the play button";
      return;
    }
    // Level 30 is timed: its clock would end it at 60 s.
    GameManager::Instance().CancelInvoke("GameTimerCounter");
    if (!botPlays) StopAutoplay();

    int played = 0;
    const PoolingPlayerController& player = PoolingPlayerController::Instance();
    for (; played < kPlayFrames && player._revivingpause; ++played) engine::Runtime::Frame(kFrame);
    // The grace's end let balls hit the player again; from here on they and the enemies pass through.
    engine::Physics2D::IgnoreLayerCollision(kBallLayer, kPlayerLayer);
    engine::Physics2D::IgnoreLayerCollision(kEnemyLayer, kPlayerLayer);
    for (; played < kPlayFrames && Running(); ++played) engine::Runtime::Frame(kFrame);
    if (!Running()) error_ = "the level ended during its first minute";
  }
  ~LevelAtOneMinute() {
    StopAutoplay();
    engine::Runtime::Reset();
    engine::Physics2D::Reset();
    engine::StopEngineServices();
    engine::Input::Reset();
    engine::UISystem::Reset();
    engine::Time::SetTimeScale(1);
    engine::Log::SetEchoToStderr(true);
  }
  LevelAtOneMinute(const LevelAtOneMinute&) = delete;
  LevelAtOneMinute& operator=(const LevelAtOneMinute&) = delete;

  // Empty once the level is a minute in and running.
  const std::string& error() const { return error_; }

  static bool Running() {
    return GameManager::IsInitialized() && !GameManager::Instance().isgameended &&
           PoolingPlayerController::IsInitialized() && PoolingPlayerController::Instance().isActiveAndEnabled();
  }

  static int LiveBalls() {
    if (!LevelManager::IsInitialized() || !LevelManager::Instance().BallHandler) return 0;
    int n = 0;
    for (const engine::Transform* t : LevelManager::Instance().BallHandler->transform().children()) {
      n += t->gameObject().activeInHierarchy() ? 1 : 0;
    }
    return n;
  }

  // What the level holds now.
  static void Report(benchmark::State& state) {
    const b2World& world = *engine::Physics2D::World();
    state.counters["balls"] = LiveBalls();
    state.counters["bodies"] = static_cast<double>(EnabledBodies(world));
    state.counters["bodies_in_world"] = static_cast<double>(world.GetBodyCount());
    state.counters["contacts"] = static_cast<double>(TouchingContacts(world));
  }

 private:
  std::string error_;
};

// Box2D's own filter for a layer: a category bit per layer, the mask from our layer matrix.
bool FilterOf(int layer, b2Filter& out) {
  if (layer < 0 || layer >= kBox2dLayers) return false;
  out.categoryBits = static_cast<std::uint16_t>(1u << layer);
  out.maskBits = 0;
  for (int other = 0; other < kBox2dLayers; ++other) {
    if (!engine::Physics2D::GetIgnoreLayerCollision(layer, other)) {
      out.maskBits = static_cast<std::uint16_t>(out.maskBits | (1u << other));
    }
  }
  out.groupIndex = 0;
  return true;
}

// A fresh Box2D world holding copies of the enabled bodies of a live one: type, pose, velocity,
// damping, gravity scale, mass, fixtures (shape, material, sensor) and their layers' filtering.
// `withDisabled` also copies the disabled bodies, disabled, as the live world keeps them.
class BareCopy {
 public:
  BareCopy(const b2World& live, bool withDisabled) : world_(live.GetGravity()) {
    world_.SetAllowSleeping(false);  // as ours: nothing sleeps
    for (const b2Body* b = live.GetBodyList(); b && error_.empty(); b = b->GetNext()) {
      if (withDisabled || b->IsEnabled()) Copy(*b);
    }
  }
  b2World& world() { return world_; }
  // Empty when every body could be copied.
  const std::string& error() const { return error_; }

 private:
  void Copy(const b2Body& from) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.gravityScale = from.GetGravityScale();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    b2Body* to = world_.CreateBody(&def);
    for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
      // Box2D 2.4 reads user data through a non-const accessor only.
      const std::uintptr_t data = const_cast<b2Fixture*>(f)->GetUserData().pointer;
      const auto* collider = reinterpret_cast<const engine::Collider2D*>(data);
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.isSensor = f->IsSensor();
      if (!FilterOf(collider ? collider->gameObject().layer() : 0, fd.filter)) {
        error_ = "a collider's layer is beyond Box2D's 16 categories";
        return;
      }
      to->CreateFixture(&fd);
    }
    b2MassData mass;
    from.GetMassData(&mass);
    to->SetMassData(&mass);  // Box2D keeps it for dynamic bodies only
  }

  b2World world_;
  std::string error_;
};

void CountAllocations(benchmark::State& state, long long before, const char* name) {
  const long long after = BenchAllocationsSoFar();
  if (before < 0 || after < 0) return;
  state.counters[name] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}

// Whole frames of the running level; range(0): 1 the bot plays, 0 nobody does.
void BM_Level30Frame(benchmark::State& state) {
  LevelAtOneMinute level(state.range(0) != 0);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  bool ended = false;
  long long steps = 0;
  double worst = 0;  // a wave's frame makes its balls
  const long long before = BenchAllocationsSoFar();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Runtime::Frame(kFrame);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
    steps += static_cast<long long>(engine::Runtime::FixedStepsLastFrame());
    ended |= !LevelAtOneMinute::Running();
  }
  CountAllocations(state, before, "allocs_per_frame");
  if (ended) {
    state.SkipWithError("the level ended while it was measured");
    return;
  }
  LevelAtOneMinute::Report(state);
  state.counters["worst_frame_ms"] = worst;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}

// Our physics layer's fixed step alone on the live game (contact handlers included).
void BM_Level30PhysicsStep(benchmark::State& state) {
  LevelAtOneMinute level(true);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  const long long before = BenchAllocationsSoFar();
  for (auto _ : state) engine::Physics2D::Step();
  CountAllocations(state, before, "allocs_per_step");
  LevelAtOneMinute::Report(state);
}

// A bare Box2D world holding the same bodies as the live game, stepped as ours steps; range(0): 1
// also holds the live world's disabled bodies (the spent balls), 0 only the enabled ones.
void BM_Level30BareBox2DStep(benchmark::State& state) {
  LevelAtOneMinute level(true);
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  BareCopy bare(*engine::Physics2D::World(), state.range(0) != 0);
  if (!bare.error().empty()) {
    state.SkipWithError(bare.error().c_str());
    return;
  }
  const long long before = BenchAllocationsSoFar();
  for (auto _ : state) bare.world().Step(kStep, kVelocityIterations, kPositionIterations);
  CountAllocations(state, before, "allocs_per_step");
  state.counters["bodies"] = static_cast<double>(EnabledBodies(bare.world()));
  state.counters["bodies_in_world"] = static_cast<double>(bare.world().GetBodyCount());
  state.counters["contacts"] = static_cast<double>(TouchingContacts(bare.world()));
}

}  // namespace

// Every repetition starts the game afresh and, seeded and stepped alike, measures the same frames.
BENCHMARK(BM_Level30Frame)->ArgName("bot")->Arg(1)->Arg(0)->Iterations(kMeasuredFrames)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level30PhysicsStep)->Iterations(kMeasuredSteps)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level30BareBox2DStep)->ArgName("disabled")->Arg(0)->Arg(1)->Iterations(kMeasuredSteps)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
