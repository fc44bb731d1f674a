#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vec3 Rotate(Vec3 v, float c, float s) {
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vec3 Rotate(Vec3 v, float degrees) {
  const float r = degrees * kDegToRad;
  return Rotate(v, std::cos(r), std::sin(r));
}

}  // namespace

void Transform::LocalTurn(float& c, float& s) const {
  // Every world position walks up the parents; each would take a cosine and a sine of its turn.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(localRotation_);
  if (bits != turnBits_) {
    const float r = localRotation_ * kDegToRad;
    turnCos_ = std::cos(r);
    turnSin_ = std::sin(r);
    turnBits_ = bits;
  }
  c = turnCos_;
  s = turnSin_;
}

void Transform::InverseLocalTurn(float& c, float& s) const {
  // Keyed by the rotation's own bits; the turn itself is of its negation, as the inverse needs.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(localRotation_);
  if (bits != inverseTurnBits_) {
    const float r = -localRotation_ * kDegToRad;
    inverseTurnCos_ = std::cos(r);
    inverseTurnSin_ = std::sin(r);
    inverseTurnBits_ = bits;
  }
  c = inverseTurnCos_;
  s = inverseTurnSin_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  float c, s;
  LocalTurn(c, s);
  p = Rotate(p, c, s) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  float c, s;
  InverseLocalTurn(c, s);
  p = Rotate(p - localPosition_, c, s);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed(false);
}

float Transform::WorldZ() const {
  // position().z with the same operations: rotations leave z alone.
  float z = localPosition_.z;
  for (const Transform* t = parent_; t; t = t->parent_) z = z * t->localScale_.z + t->localPosition_.z;
  return z;
}

void Transform::SetPositionKeepingZ(Vec2 world) {
  SetPosition({world.x, world.y, WorldZ()});
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
  Changed(false);
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  const Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 Transform::up() const {
  return Rotate({0, 1, 0}, rotation());
}
Vec3 Transform::right() const {
  return Rotate({1, 0, 0}, rotation());
}

void Transform::Translate(Vec3 delta) {
  float c, s;
  LocalTurn(c, s);
  localPosition_ = localPosition_ + Rotate(delta, c, s);
  Changed(false);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  Changed(true);
  owner_->OnParentChanged();
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Changed(true);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

}  // namespace engine
