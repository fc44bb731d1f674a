#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

constexpr float kRadToDeg = 1.0f / kDegToRad;

// Behaviour::transform() is out of line, and these run for every body and collider at every step.
Transform& TransformOf(const Behaviour& b) {
  return b.gameObject().transform();
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Unpend(*this);
  if (body_) {
    ReleaseColliders(true);
    w.world().DestroyBody(body_);
    body_ = nullptr;
  }
  w.Unregister(*this);
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Register(*this);
  w.MarkPending(*this);
}

void Rigidbody2D::OnDisable() {
  PhysicsWorld::Get().Unpend(*this);
  // Ends at once, through the contact queue; the body stays, disabled, until the object comes back.
  if (body_) body_->SetEnabled(false);
  inStep_ = false;
  force_ = {};
  moveRequested_ = false;
  waiting_ = false;
}

// --- settings ---

void Rigidbody2D::SetBodyType(BodyType type) {
  if (settings_.type == type) return;
  settings_.type = type;
  if (!body_) return;
  {
    // Box2D drops every contact of a retyped body; those still touching begin again next step.
    PhysicsWorld::RebuildScope rebuild(true);
    body_->SetType(ToBox2D(type));
  }
  // Box2D would find the new pairs only at the end of the next step; find them before it.
  PhysicsWorld::Get().RequestNewContacts();
  ApplyMass();
  body_->SetAwake(true);
}

float Rigidbody2D::mass() const {
  if (body_ && settings_.autoMass && settings_.type == BodyType::Dynamic) return body_->GetMass();
  return settings_.mass;
}

void Rigidbody2D::SetMass(float mass) {
  settings_.mass = std::max(mass, 1e-4f);
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  settings_.autoMass = autoMass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  settings_.gravityScale = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  settings_.linearDamping = damping;
  if (body_) body_->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  settings_.angularDamping = damping;
  if (body_) body_->SetAngularDamping(damping);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  settings_.freezeRotation = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);  // recomputes the mass from density
  ApplyMass();
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return settings_.velocity;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  settings_.velocity = velocity;
  if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : settings_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  settings_.angularVelocity = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return TransformOf(*this).position().xy();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (mode == ForceMode::Force) {
    force_ = force_ + force;
    waiting_ = true;
    return;
  }
  if (settings_.type != BodyType::Dynamic) return;
  SetVelocity(velocity() + force * (1.0f / mass()));
}

void Rigidbody2D::MovePosition(Vec2 position) {
  moveTarget_ = position;
  moveRequested_ = true;
  waiting_ = true;
}

bool Rigidbody2D::bodyEnabled() const {
  return inStep_;
}

Vec2 Rigidbody2D::DrawOffset(float fraction) const {
  if (!bodyEnabled() || settings_.type == BodyType::Static) return {};
  // Between steps transformPose_ is where the last step left the transform.
  if (!(ReadTransformPose() == transformPose_)) return {};
  const float behind = 1 - std::clamp(fraction, 0.0f, 1.0f);
  return {(stepFrom_.x - transformPose_.x) * behind, (stepFrom_.y - transformPose_.y) * behind};
}

// --- engine use ---

PoseRecord Rigidbody2D::ReadTransformPose() const {
  const Transform::Pose2D p = TransformOf(*this).worldPose2D();
  return {p.x, p.y, p.degrees};
}

void Rigidbody2D::NoteTransformRead() {
  // A NaN never compares equal to itself, so such a pose was pushed again at every step: keep it so.
  transformSeen_ = transformPose_ == transformPose_ ? Transform::RevisionNow() : 0;
}

void Rigidbody2D::EnsureBody() {
  if (body_) return;
  const PoseRecord pose = ReadTransformPose();
  b2BodyDef def;
  def.type = ToBox2D(settings_.type);
  def.position.Set(pose.x, pose.y);
  def.angle = pose.angle * kDegToRad;
  def.linearVelocity.Set(settings_.velocity.x, settings_.velocity.y);
  def.angularVelocity = settings_.angularVelocity * kDegToRad;
  def.linearDamping = settings_.linearDamping;
  def.angularDamping = settings_.angularDamping;
  def.gravityScale = settings_.gravityScale;
  def.fixedRotation = settings_.freezeRotation;
  def.enabled = isActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = PhysicsWorld::Get().world().CreateBody(&def);
  inStep_ = def.enabled;
  transformPose_ = pose;
  NoteTransformRead();
  bodyPose_ = {body_->GetPosition().x, body_->GetPosition().y, body_->GetAngle()};
  stepFrom_ = pose;
  ApplyMass();
  AdoptColliders();
}

void Rigidbody2D::Activate() {
  if (!body_) {
    EnsureBody();
    return;
  }
  // Back where the transform is now, which code may have moved while the object was inactive.
  const PoseRecord pose = ReadTransformPose();
  body_->SetTransform({pose.x, pose.y}, pose.angle * kDegToRad);
  transformPose_ = pose;
  NoteTransformRead();
  bodyPose_ = {body_->GetPosition().x, body_->GetPosition().y, body_->GetAngle()};
  stepFrom_ = pose;  // drawn from where it comes back, not from where it left
  body_->SetEnabled(true);
  inStep_ = true;
  body_->SetAwake(true);
  PhysicsWorld::Get().RequestNewContacts();
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || settings_.type != BodyType::Dynamic) return;
  body_->ResetMassData();
  if (settings_.autoMass) return;
  b2MassData md;
  body_->GetMassData(&md);
  // Scaling every fixture's density alike keeps the centre and scales the inertia with the mass.
  if (md.mass > 0) md.I *= settings_.mass / md.mass;
  md.mass = settings_.mass;
  body_->SetMassData(&md);
}

void Rigidbody2D::BeforeStep() {
  // Unchanged revisions up the parents give the same pose bits as last read: nothing to push.
  if (TransformOf(*this).ChangedSince(transformSeen_)) {
    const PoseRecord pose = ReadTransformPose();
    if (!(pose == transformPose_)) {
      body_->SetTransform({pose.x, pose.y}, pose.angle * kDegToRad);
      body_->SetAwake(true);
      transformPose_ = pose;
      bodyPose_ = {body_->GetPosition().x, body_->GetPosition().y, body_->GetAngle()};
    }
    NoteTransformRead();
  }
  stepFrom_ = transformPose_;
  if (!waiting_) return;
  waiting_ = false;
  if (settings_.type == BodyType::Dynamic && (force_.x != 0 || force_.y != 0)) {
    body_->ApplyForceToCenter({force_.x, force_.y}, true);
  }
  force_ = {};
  if (moveRequested_ && settings_.type != BodyType::Static) {
    const b2Vec2 v = body_->GetLinearVelocity();
    velocityBeforeMove_ = {v.x, v.y};
    const b2Vec2 p = body_->GetPosition();
    body_->SetLinearVelocity(
        {(moveTarget_.x - p.x) / PhysicsWorld::kStep, (moveTarget_.y - p.y) / PhysicsWorld::kStep});
    moveInStep_ = true;
  }
  moveRequested_ = false;
}

void Rigidbody2D::AfterStep() {
  if (moveInStep_) {
    body_->SetLinearVelocity({velocityBeforeMove_.x, velocityBeforeMove_.y});
    moveInStep_ = false;
  }
  WriteBack();
}

void Rigidbody2D::WriteBack() {
  if (settings_.type == BodyType::Static) return;
  const b2Vec2 p = body_->GetPosition();
  const float angle = body_->GetAngle();
  const PoseRecord now{p.x, p.y, angle};
  if (now == bodyPose_) return;
  // Keep what the transform reads back, so rounding in the hierarchy is not taken for a move.
  const Transform::Pose2D back =
      TransformOf(*this).SetWorldPose2D({p.x, p.y}, angle != bodyPose_.angle, angle * kRadToDeg);
  bodyPose_ = now;
  transformPose_ = {back.x, back.y, back.degrees};
  NoteTransformRead();
}

void Rigidbody2D::BeforeStepAll(const std::vector<Rigidbody2D*>& bodies) {
  for (Rigidbody2D* rb : bodies) {
    if (rb->inStep_) rb->BeforeStep();
  }
}

void Rigidbody2D::AfterStepAll(const std::vector<Rigidbody2D*>& bodies) {
  for (Rigidbody2D* rb : bodies) {
    if (rb->inStep_) rb->AfterStep();
  }
}

void Rigidbody2D::ForgetWorld() {
  body_ = nullptr;
  inStep_ = false;
  pending_ = false;
  moveInStep_ = false;
}

void Rigidbody2D::AdoptColliders() {
  // Colliders already in the world below this object that now belong to this body.
  const std::vector<Collider2D*>& colliders = PhysicsWorld::Get().colliders();
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (!c->inWorld() || c->rigidbody_ == this) continue;
    if (!TransformOf(*c).IsChildOf(&TransformOf(*this)) || c->FindRigidbody() != this) continue;
    c->LeaveWorld(true);
    c->EnterWorld();
  }
}

void Rigidbody2D::ReleaseColliders(bool destroying) {
  const std::vector<Collider2D*>& colliders = PhysicsWorld::Get().colliders();
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (c->rigidbody_ != this) continue;
    if (destroying && !c->isActiveAndEnabled()) {
      c->DropSilently();
      continue;
    }
    // A live collider moves to the next body up (or a static one of its own) at the next step.
    c->LeaveWorld(true);
    PhysicsWorld::Get().MarkPending(*c);
  }
}

}  // namespace engine
