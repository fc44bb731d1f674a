/*
 * Forwards static calls to the one PhysicsWorld and keeps no physics state here, only whether the
 * subsystem is installed. Once Install has registered it, the runtime drives FixedStep, which
 * steps the same world as a direct Step call. Layer numbers are checked here, before they reach
 * the matrix.
 */
#include "engine/physics/Physics2D.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsSubsystem& TheSubsystem() {
  static PhysicsSubsystem subsystem;
  return subsystem;
}
bool installed_ = false;

bool CheckLayers(int a, int b, const char* call) {
  // LayerMatrix masks its indices with 31, so unchecked, layer 32 would act as layer 0 and -1 as
  // layer 31.
  if (LayerMatrix::Valid(a) && LayerMatrix::Valid(b)) return true;
  Log::Error(std::string(call) + ": layers are 0 to 31, got " + std::to_string(a) + " and " +
             std::to_string(b));
  return false;
}

}  // namespace

void PhysicsSubsystem::FixedStep() {
  PhysicsWorld::Get().Step();
}

void Physics2D::Install() {
  if (installed_) return;
  installed_ = true;
  Runtime::AddSubsystem(&TheSubsystem());
}

void Physics2D::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  Runtime::RemoveSubsystem(&TheSubsystem());
}

bool Physics2D::installed() {
  return installed_;
}

void Physics2D::Step() {
  PhysicsWorld::Get().Step();
}

Vec2 Physics2D::gravity() {
  const b2Vec2 g = PhysicsWorld::Get().world().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity) {
  // The value lives in the Box2D world, so the new world made by Reset starts from the default
  // again.
  PhysicsWorld::Get().world().SetGravity({gravity.x, gravity.y});
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (CheckLayers(a, b, "IgnoreLayerCollision")) PhysicsWorld::Get().SetIgnore(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  return CheckLayers(a, b, "GetIgnoreLayerCollision") && PhysicsWorld::Get().layers().Ignored(a, b);
}

void Physics2D::Reset() {
  PhysicsWorld::Get().Reset();
}

void Physics2D::RenewIfEmpty() {
  PhysicsWorld::Get().RenewIfEmpty();
}

std::size_t Physics2D::BodyCount() {
  return static_cast<std::size_t>(PhysicsWorld::Get().world().GetBodyCount());
}

std::size_t Physics2D::TouchingContactCount() {
  std::size_t n = 0;
  for (const b2Contact* c = PhysicsWorld::Get().world().GetContactList(); c; c = c->GetNext()) {
    // Box2D also lists contacts whose bounding boxes merely overlap, so the list can be longer
    // than the count.
    if (c->IsTouching()) ++n;
  }
  return n;
}

std::size_t Physics2D::QueuedEventCount() {
  return PhysicsWorld::Get().contacts().queued();
}

b2World* Physics2D::World() {
  return &PhysicsWorld::Get().world();
}

}  // namespace engine
