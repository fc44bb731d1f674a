// Cost of the physics layer on top of Box2D: 64 bouncing balls in a walled box, stepped through the
// engine (pose push, forces, write-back, contact delivery to a behaviour on every ball) against a bare
// Box2D world holding the same bodies. Both run the same 3000 steps (60 s of play) so they simulate
// the same motion; the ratio of their times is the layer's overhead. allocs_per_step must stay 0.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

// Counts every operator new of the process, so the benchmark can show that a step allocates nothing.
namespace {
long long g_allocations = 0;
bool g_tracing = false;
long long g_tracesLeft = -1;  // read from the environment on first use

void TraceAllocation() {
  if (g_tracesLeft < 0) {
    const char* n = std::getenv("SPLITSHOT_TRACE_ALLOCATIONS");
    g_tracesLeft = n ? std::atoll(n) : 0;
  }
  if (g_tracesLeft == 0) return;
  --g_tracesLeft;
  g_tracing = false;  // backtrace may allocate on its first call
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kHeader[] = "--- allocation in a measured loop:\n";
  if (write(STDERR_FILENO, kHeader, sizeof kHeader - 1) < 0) return;
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  g_tracing = true;
}
}  // namespace
// The level benchmark reads the same count (declared in BenchSupport.h).
long long BenchAllocationCount() {
  return g_allocations;
}
void BenchTraceAllocations(bool on) {
  g_tracing = on;
}
// Out of line, so the compiler does not see new and free meet.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (g_tracing) TraceAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  return operator new(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kBalls = 64;
constexpr int kSteps = 3000;
constexpr float kHalfWidth = 8, kHeight = 9;

struct Wall {
  Vec2 center, size;
  int layer;
};
constexpr Wall kWalls[] = {{{0, -0.5f}, {2 * kHalfWidth + 2, 1}, kFloorLayer},
                           {{0, kHeight + 0.5f}, {2 * kHalfWidth + 2, 1}, 0},
                           {{-kHalfWidth - 0.5f, kHeight / 2}, {1, kHeight}, 0},
                           {{kHalfWidth + 0.5f, kHeight / 2}, {1, kHeight}, 0}};

struct BallStart {
  Vec2 position, velocity;
  float radius;
};

BallStart StartOf(int i) {
  const int col = i % 8, row = i / 8;
  const float x = static_cast<float>(col), y = static_cast<float>(row);
  return {{-6.0f + x * 12.0f / 7, 2.0f + y * 6.0f / 7},
          {(col % 2 ? 3.0f : -3.0f) + y * 0.25f, 0},
          0.3f + 0.05f * static_cast<float>(i % 5)};
}

// What every ball of the game carries: a behaviour that hears its contacts.
class ContactCounter : public engine::BehaviourOf<ContactCounter> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
  long long contacts = 0;
};

class LayerScene {
 public:
  LayerScene() {
    engine::ResetEngine();
    engine::Physics2D::Install();
    engine::Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer);
    for (const Wall& w : kWalls) {
      GameObject* o = GameObject::Create("Wall");
      o->SetLayer(w.layer);
      o->transform().SetPosition({w.center.x, w.center.y, 0});
      o->AddComponent<engine::BoxCollider2D>(w.size).SetFriction(0);
    }
    GameObject* holder = GameObject::Create("BallHandler");
    for (int i = 0; i < kBalls; ++i) {
      const BallStart s = StartOf(i);
      GameObject* ball = GameObject::Create("Ball", &holder->transform());
      ball->SetLayer(kBallLayer);
      ball->transform().SetPosition({s.position.x, s.position.y, 0});
      auto& rb = ball->AddComponent<engine::Rigidbody2D>();
      rb.SetFreezeRotation(true);
      rb.SetVelocity(s.velocity);
      auto& shape = ball->AddComponent<engine::CircleCollider2D>(s.radius);
      shape.SetBounciness(0.9f);
      shape.SetFriction(0);
      counters_.push_back(&ball->AddComponent<ContactCounter>());
    }
  }
  ~LayerScene() {
    engine::ResetEngine();
    engine::Physics2D::Uninstall();
  }
  long long Contacts() const {
    long long n = 0;
    for (const ContactCounter* c : counters_) n += c->contacts;
    return n;
  }

 private:
  std::vector<ContactCounter*> counters_;
};

class BareScene {
 public:
  BareScene() : world_({0, -9.81f}) {
    world_.SetAllowSleeping(false);
    for (const Wall& w : kWalls) {
      b2BodyDef def;
      def.position.Set(w.center.x, w.center.y);
      b2PolygonShape box;
      box.SetAsBox(w.size.x / 2, w.size.y / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0;
      world_.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < kBalls; ++i) {
      const BallStart s = StartOf(i);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.fixedRotation = true;
      def.position.Set(s.position.x, s.position.y);
      def.linearVelocity.Set(s.velocity.x, s.velocity.y);
      b2Body* body = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = s.radius;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.restitution = 0.9f;
      fd.friction = 0;
      fd.filter.categoryBits = 0x0002;  // balls pass through balls
      fd.filter.maskBits = 0xFFFF & ~0x0002;
      body->CreateFixture(&fd);
      b2MassData md;
      body->GetMassData(&md);
      md.mass = 1;
      body->SetMassData(&md);
    }
  }
  b2World& world() { return world_; }

 private:
  b2World world_;
};

void Report(benchmark::State& state, long long allocations) {
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_PhysicsBareWorldStep(benchmark::State& state) {
  BareScene scene;
  const long long before = g_allocations;
  for (auto _ : state) scene.world().Step(0.02f, 8, 3);
  Report(state, g_allocations - before);
}

void BM_PhysicsLayerStep(benchmark::State& state) {
  LayerScene scene;
  engine::Physics2D::Step();  // bodies are made at the first step
  const long long before = g_allocations;
  for (auto _ : state) engine::Physics2D::Step();
  Report(state, g_allocations - before);
  state.counters["contacts_per_step"] =
      static_cast<double>(scene.Contacts()) / static_cast<double>(state.iterations());
}

void BM_PhysicsRuntimeFrame(benchmark::State& state) {
  LayerScene scene;
  engine::Runtime::Frame(engine::Time::kFixedDeltaTime);
  const long long before = g_allocations;
  long long steps = 0;
  for (auto _ : state) {
    engine::Runtime::Frame(engine::Time::kFixedDeltaTime);
    steps += static_cast<long long>(engine::Runtime::FixedStepsLastFrame());
  }
  Report(state, g_allocations - before);
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_PhysicsBareWorldStep)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLayerStep)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRuntimeFrame)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
