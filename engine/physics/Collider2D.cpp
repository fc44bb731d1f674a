#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Behaviour::transform() is out of line, and these run for every body and collider at every step.
Transform& TransformOf(const Behaviour& b) {
  return b.gameObject().transform();
}

void WriteShape(const ShapePiece& piece, b2Shape& shape) {
  if (piece.kind == ShapePiece::Kind::Circle) {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_p.Set(piece.center.x, piece.center.y);
    circle.m_radius = piece.radius;
  } else {
    static_cast<b2PolygonShape&>(shape).SetAsBox(piece.halfExtents.x, piece.halfExtents.y,
                                                 {piece.center.x, piece.center.y}, piece.angle);
  }
}

b2Shape::Type Box2DType(ShapePiece::Kind kind) {
  return kind == ShapePiece::Kind::Circle ? b2Shape::e_circle : b2Shape::e_polygon;
}

// A value holding a NaN never compares equal to itself and was recomputed at every step: keep it so.
template <class T>
std::uint64_t SeenNow(const T& value) {
  return value == value ? Transform::RevisionNow() : 0;
}

}  // namespace

Collider2D::~Collider2D() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Unpend(*this);
  DropSilently();
  w.Unregister(*this);
}

void Collider2D::OnEnable() {
  ++life_;
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Register(*this);
  w.MarkPending(*this);
}

void Collider2D::OnDisable() {
  PhysicsWorld::Get().Unpend(*this);
  LeaveWorld(false);
}

// --- settings ---

void Collider2D::SetIsTrigger(bool trigger) {
  if (settings_.isTrigger == trigger) return;
  settings_.isTrigger = trigger;
  if (!inWorld()) return;
  // A solid contact ends and an overlap begins (or the reverse): a real change, reported as such.
  LeaveWorld(false);
  EnterWorld();
}

void Collider2D::SetFriction(float friction) {
  settings_.friction = friction;
  ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
  settings_.bounciness = bounciness;
  ApplyMaterial();
}

void Collider2D::SetRestitutionThreshold(float speed) {
  settings_.restitutionThreshold = speed;
  ApplyMaterial();
}

void Collider2D::SetDensity(float density) {
  settings_.density = density;
  ApplyMaterial();
  if (inWorld() && rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::SetOffset(Vec2 offset) {
  settings_.offset = offset;
  ShapeChanged();
}

void Collider2D::ApplyMaterial() {
  for (int i = 0; i < fixtureCount_; ++i) {
    b2Fixture* f = fixtures_[i];
    f->SetFriction(settings_.friction);
    f->SetRestitution(settings_.bounciness);
    f->SetRestitutionThreshold(settings_.restitutionThreshold);
    f->SetDensity(settings_.density);
  }
  if (!body_) return;
  // Contacts mix the material when they are made; remix the ones that exist.
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    for (int i = 0; i < fixtureCount_; ++i) {
      if (c->GetFixtureA() == fixtures_[i] || c->GetFixtureB() == fixtures_[i]) {
        c->ResetFriction();
        c->ResetRestitution();
        c->ResetRestitutionThreshold();
        break;
      }
    }
  }
}

// --- engine use ---

PoseRecord Collider2D::ReadTransformPose() const {
  const Transform::Pose2D p = TransformOf(*this).worldPose2D();
  return {p.x, p.y, p.degrees};
}

Rigidbody2D* Collider2D::FindRigidbody() const {
  for (const Transform* t = &TransformOf(*this); t; t = t->parent()) {
    if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
  }
  return nullptr;
}

bool Collider2D::ComputeFrame(ColliderFrame& out) const {
  // Composed from the local transforms up to the body's object, not from world positions, so that an
  // unchanged hierarchy gives the same bits whatever the body does.
  const Transform* bodyTransform = rigidbody_ ? &TransformOf(*rigidbody_) : &TransformOf(*this);
  ColliderFrame f;
  for (const Transform* t = &TransformOf(*this); t != bodyTransform; t = t->parent()) {
    if (!t) return false;  // no longer below its body
    const Vec3 s = t->localScale();
    const Vec3 p = t->localPosition();
    ColliderFrame step;
    step.angle = t->localRotation() * kDegToRad;
    f.position = step.Rotate({f.position.x * s.x, f.position.y * s.y}) + p.xy();
    f.angle += step.angle;
    f.scale = {f.scale.x * s.x, f.scale.y * s.y};
  }
  const Vec3 bodyScale = bodyTransform->lossyScale();
  f.position = {f.position.x * bodyScale.x, f.position.y * bodyScale.y};
  f.scale = {f.scale.x * bodyScale.x, f.scale.y * bodyScale.y};
  out = f;
  return true;
}

bool Collider2D::FrameMayHaveChanged() const {
  // The frame reads every transform from this one up to the body's (exclusive) and the world scale
  // of the body's; a change of parent anywhere on the way counts as a change.
  const Transform* bodyTransform = rigidbody_ ? &TransformOf(*rigidbody_) : &TransformOf(*this);
  const Transform* t = &TransformOf(*this);
  for (; t != bodyTransform; t = t->parent()) {
    if (!t || t->revision() > frameSeen_) return true;
  }
  return t->ScaleChangedSince(frameSeen_);
}

void Collider2D::EnterWorld() {
  if (inWorld()) return;
  b2World& world = PhysicsWorld::Get().world();
  rigidbody_ = FindRigidbody();
  if (rigidbody_) {
    rigidbody_->EnsureBody();
    body_ = rigidbody_->body_;
  } else {
    ownPose_ = ReadTransformPose();
    ownSeen_ = SeenNow(ownPose_);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(ownPose_.x, ownPose_.y);
    def.angle = ownPose_.angle * kDegToRad;
    ownBody_ = world.CreateBody(&def);
    body_ = ownBody_;
  }
  resolvedParent_ = TransformOf(*this).parent();
  layer_ = gameObject().layer() & 31;
  ComputeFrame(frame_);
  frameSeen_ = SeenNow(frame_);
  CreateFixtures();
  shapeDirty_ = false;
  if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider2D::CreateFixtures() {
  ShapePiece pieces[kMaxShapes];
  const int n = shapeCount();
  BuildShapes(frame_, pieces);
  for (int i = 0; i < n; ++i) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape& shape = pieces[i].kind == ShapePiece::Kind::Circle ? static_cast<b2Shape&>(circle) : polygon;
    WriteShape(pieces[i], shape);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = settings_.density;
    def.friction = settings_.friction;
    def.restitution = settings_.bounciness;
    def.restitutionThreshold = settings_.restitutionThreshold;
    def.isSensor = settings_.isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixtures_[i] = body_->CreateFixture(&def);
  }
  fixtureCount_ = n;
}

void Collider2D::LeaveWorld(bool rebuilding) {
  if (!inWorld()) return;
  {
    PhysicsWorld::RebuildScope rebuild(rebuilding);
    for (int i = 0; i < fixtureCount_; ++i) body_->DestroyFixture(fixtures_[i]);
  }
  fixtureCount_ = 0;
  Unsettle();
  if (ownBody_) {
    PhysicsWorld::Get().world().DestroyBody(ownBody_);
  } else if (rigidbody_) {
    rigidbody_->ApplyMass();
  }
  ownBody_ = body_ = nullptr;
  rigidbody_ = nullptr;
}

void Collider2D::DropSilently() {
  if (!inWorld()) return;
  for (int i = 0; i < fixtureCount_; ++i) {
    fixtures_[i]->GetUserData().pointer = 0;  // the listener and the filter skip it
    body_->DestroyFixture(fixtures_[i]);
  }
  fixtureCount_ = 0;
  Unsettle();
  PhysicsWorld::Get().contacts().Forget(this);
  if (ownBody_) PhysicsWorld::Get().world().DestroyBody(ownBody_);
  ownBody_ = body_ = nullptr;
  rigidbody_ = nullptr;
}

void Collider2D::BeforeStep() {
  if (TransformOf(*this).parent() != resolvedParent_) {
    resolvedParent_ = TransformOf(*this).parent();
    if (FindRigidbody() != rigidbody_) {
      LeaveWorld(true);
      EnterWorld();
      return;
    }
  }
  const int layer = gameObject().layer() & 31;
  if (layer != layer_) {
    layer_ = layer;
    for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->Refilter();
    PhysicsWorld::Get().RequestNewContacts();
  }
  // Transforms whose revisions did not move give the same bits as last computed: skipped.
  if (ownBody_ && TransformOf(*this).ChangedSince(ownSeen_)) {
    const PoseRecord pose = ReadTransformPose();
    if (!(pose == ownPose_)) {
      ownBody_->SetTransform({pose.x, pose.y}, pose.angle * kDegToRad);
      ownPose_ = pose;
    }
    ownSeen_ = SeenNow(ownPose_);
  }
  if (!shapeDirty_ && !FrameMayHaveChanged()) return;
  ColliderFrame frame;
  if (!ComputeFrame(frame)) {
    LeaveWorld(true);
    EnterWorld();
    return;
  }
  const bool reshape = shapeDirty_ || !(frame == frame_);
  if (reshape) frame_ = frame;
  frameSeen_ = SeenNow(frame_);
  if (reshape) ReshapeInPlace();
}

inline bool Collider2D::Quiet() const {
  const GameObject& object = gameObject();
  const Transform& t = object.transform();
  // A new parent is a change of this transform's revision and scale revision: the walks see it.
  if ((object.layer() & 31) != layer_ || shapeDirty_) return false;
  // An own body's frame is read from this transform alone, and a scale change is a change too: one
  // walk with the older of the two marks answers for the pose and the frame.
  if (ownBody_) return !t.ChangedSince(std::min(ownSeen_, frameSeen_));
  return !FrameMayHaveChanged();
}

inline void Collider2D::Settle() {
  // A NaN mark (0) means a pose or frame that is pushed again at every step.
  if (shapeDirty_ || frameSeen_ == 0) return;
  if (ownBody_) {
    if (ownSeen_ == 0) return;
    for (Transform* t = &TransformOf(*this); t; t = t->parent()) t->Watch();
  } else {
    // On its body's own object the frame is the body's world scale alone, whatever the body does.
    // Below the body, the poses between would need watching too.
    if (&TransformOf(*rigidbody_) != &TransformOf(*this)) return;
    for (Transform* t = &TransformOf(*this); t; t = t->parent()) t->WatchScale();
  }
  settled_ = true;
}

inline void Collider2D::StepUnsettled() {
  if (!inWorld()) return;
  // Only one found quiet settles: one that changed this step may well change again, and then its
  // watched transforms would make every settled collider look again.
  if (Quiet()) {
    Settle();
  } else {
    BeforeStep();
  }
}

void Collider2D::BeforeStepAll(const std::vector<Collider2D*>& colliders) {
  // While no watched transform changed, a settled collider's BeforeStep would only see a new layer.
  const bool watchedStill = Transform::WatchedRevision() <= settledAt_;
  const bool scalesStill = Transform::ScaleWatchedRevision() <= settledAt_;
  std::size_t from = 0;
  if (watchedStill && scalesStill && GameObject::LayerChanges() == layersAt_ && !awakeStale_) {
    // Nothing a settled collider reads changed: only the others are looked at, in registry order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < awake_.size(); ++i) {
      Collider2D* c = awake_[i];
      c->StepUnsettled();
      if (awakeStale_) {
        // It woke a settled one (adopting colliders for a body it made): the rest goes as below.
        from = c->registryIndex_ + 1;
        break;
      }
      if (!c->settled_) awake_[kept++] = c;
    }
    if (!awakeStale_) {
      awake_.resize(kept);
      settledAt_ = Transform::RevisionNow();
      return;
    }
  }
  // The full pass, from where the short one stopped, and the list of the unsettled made anew.
  for (std::size_t i = from; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (c->settled_) {
      if ((c->ownBody_ ? watchedStill : scalesStill) && (c->gameObject().layer() & 31) == c->layer_) continue;
      c->settled_ = false;
    }
    c->StepUnsettled();
  }
  awake_.clear();
  awake_.reserve(colliders.capacity());
  for (Collider2D* c : colliders) {
    if (!c->settled_) awake_.push_back(c);
  }
  awakeStale_ = false;
  settledAt_ = Transform::RevisionNow();
  layersAt_ = GameObject::LayerChanges();
}

void Collider2D::ReshapeInPlace() {
  shapeDirty_ = false;
  ShapePiece pieces[kMaxShapes];
  BuildShapes(frame_, pieces);
  for (int i = 0; i < fixtureCount_; ++i) {
    if (fixtures_[i]->GetType() != Box2DType(pieces[i].kind)) {
      LeaveWorld(true);
      EnterWorld();
      return;
    }
  }
  // Resizing in place keeps the contacts (no end and begin again); the body then needs its mass
  // recomputed, its broad-phase boxes refreshed and to be awake.
  for (int i = 0; i < fixtureCount_; ++i) WriteShape(pieces[i], *fixtures_[i]->GetShape());
  if (rigidbody_) rigidbody_->ApplyMass();
  body_->SetTransform(body_->GetPosition(), body_->GetAngle());
  body_->SetAwake(true);
}

void Collider2D::ForgetWorld() {
  for (auto& f : fixtures_) f = nullptr;
  fixtureCount_ = 0;
  Unsettle();
  body_ = ownBody_ = nullptr;
  rigidbody_ = nullptr;
  pending_ = false;
}

}  // namespace engine
