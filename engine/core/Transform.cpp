#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// A normal float (not zero, subnormal, infinite or NaN): one that an unmoved, unturned, unscaled
// level gives back as it is.
bool Plain(float v) {
  return (std::bit_cast<std::uint32_t>(v) & 0x7fffffffu) - 0x00800000u < 0x7f000000u;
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

inline bool Transform::IsIdentity() const {
  // By the bits, which also tells -0 from +0: a -0 would turn zeros' signs differently. The position,
  // rotation and scale lie side by side.
  static_assert(offsetof(Transform, localRotation_) == offsetof(Transform, localPosition_) + sizeof(Vec3) &&
                offsetof(Transform, localScale_) == offsetof(Transform, localRotation_) + sizeof(float));
  static constexpr std::uint32_t kIdentity[7] = {0, 0, 0, 0, 0x3f800000u, 0x3f800000u, 0x3f800000u};
  return std::memcmp(&localPosition_, kIdentity, sizeof kIdentity) == 0;
}

Vec3 Transform::ToParent(Vec3 local) const {
  Vec3 p{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  float c, s;
  LocalTurn(c, s);
  return Rotate(p, c, s) + localPosition_;
}

Vec3 Transform::FromParentTurned(Vec3 inParent) const {
  float c, s;
  InverseLocalTurn(c, s);
  const Vec3 p = Rotate(inParent - localPosition_, c, s);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

inline Vec3 Transform::FromParent(Vec3 inParent) const {
  // Holders sit at the origin unturned and unscaled: there (x - 0) * 1 - y * -0, divided by 1, is x
  // again for every plain x and y, and z - 0 and z / 1 are z; the three divisions are saved.
  if (IsIdentity() && Plain(inParent.x) && Plain(inParent.y)) return inParent;
  return FromParentTurned(inParent);
}

int Transform::Parents(const Transform* (&chain)[kChain]) const {
  int n = 0;
  const Transform* t = parent_;
  for (; t && n < kChain; t = t->parent_) chain[n++] = t;
  return t ? -1 : n;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t; t = t->parent_) p = t->ToParent(p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // From the root down, as the parent's inverse is applied first.
  const Transform* chain[kChain];
  const int n = Parents(chain);
  if (n < 0) return FromParent(parent_->InverseTransformPoint(world));
  Vec3 p = world;
  for (int i = n - 1; i >= 0; --i) p = chain[i]->FromParent(p);
  return FromParent(p);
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

Transform::Pose2D Transform::worldPose2D() const {
  if (!parent_) return {localPosition_.x, localPosition_.y, localRotation_};
  if (!parent_->parent_) {
    const Vec3 p = parent_->ToParent(localPosition_);
    return {p.x, p.y, parent_->localRotation_ + localRotation_};
  }
  const Transform* chain[kChain];
  const int n = Parents(chain);
  if (n < 0) {
    const Vec3 p = parent_->TransformPoint(localPosition_);
    return {p.x, p.y, parent_->rotation() + localRotation_};
  }
  Vec3 p = localPosition_;
  for (int i = 0; i < n; ++i) p = chain[i]->ToParent(p);
  return {p.x, p.y, ChainDegrees(chain, n) + localRotation_};
}

float Transform::ChainDegrees(const Transform* const (&chain)[kChain], int n) {
  float r = chain[n - 1]->localRotation_;
  for (int i = n - 2; i >= 0; --i) r = r + chain[i]->localRotation_;
  return r;
}

Transform::Pose2D Transform::SetWorldPose2D(Vec2 world, bool turn, float worldDegrees) {
  if (parent_ && !parent_->parent_) {
    // A body right under a root holder: the walk below, written out for one parent.
    const Transform& p = *parent_;
    const Vec3 inParent{world.x, world.y, localPosition_.z * p.localScale_.z + p.localPosition_.z};
    // FromParent's test, kept: where a holder gives a plain point back as it is, reading it back
    // does too (x * 1 - y * 0 + 0 and x * 0 + y * 1 + 0 are x and y again), and costs nothing.
    const bool asIs = p.IsIdentity() && Plain(world.x) && Plain(world.y);
    localPosition_ = asIs ? inParent : p.FromParentTurned(inParent);
    Changed(false);
    if (turn) {
      localRotation_ = worldDegrees - p.localRotation_;
      Changed(false);
    }
    if (asIs) return {world.x, world.y, p.localRotation_ + localRotation_};
    const Vec3 back = p.ToParent(localPosition_);
    return {back.x, back.y, p.localRotation_ + localRotation_};
  }
  const Transform* chain[kChain];
  const int n = parent_ ? Parents(chain) : 0;
  if (n < 0) {
    SetPositionKeepingZ(world);
    if (turn) SetRotation(worldDegrees);
    return worldPose2D();
  }
  // WorldZ(), then SetPosition's inverse walk from the root down.
  float z = localPosition_.z;
  for (int i = 0; i < n; ++i) z = z * chain[i]->localScale_.z + chain[i]->localPosition_.z;
  Vec3 p{world.x, world.y, z};
  for (int i = n - 1; i >= 0; --i) p = chain[i]->FromParent(p);
  localPosition_ = p;
  Changed(false);
  // The parents' rotation, read by both below.
  const float parentDegrees = n > 0 ? ChainDegrees(chain, n) : 0;
  if (turn) {
    localRotation_ = n > 0 ? worldDegrees - parentDegrees : worldDegrees;
    Changed(false);
  }
  for (int i = 0; i < n; ++i) p = chain[i]->ToParent(p);
  return {p.x, p.y, n > 0 ? parentDegrees + localRotation_ : localRotation_};
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
  Changed(false);
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  // The product from the root down.
  const Transform* chain[kChain];
  const int n = Parents(chain);
  Vec3 p;
  if (n < 0) {
    p = parent_->lossyScale();
  } else {
    p = chain[n - 1]->localScale_;
    for (int i = n - 2; i >= 0; --i) {
      const Vec3 s = chain[i]->localScale_;
      p = {p.x * s.x, p.y * s.y, p.z * s.z};
    }
  }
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
