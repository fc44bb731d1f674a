#pragma once
// Position, rotation (degrees about z) and scale relative to a parent, and the ordered children.
#include <cstdint>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  using Children = std::vector<Transform*, PoolAllocator<Transform*>>;
  explicit Transform(GameObject& owner) : owner_(&owner) { Changed(true); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed(false);
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed(false);
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed(true);
  }

  // Inline: read for every body at every step, and by much of the game each frame.
  Vec3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void SetPosition(Vec3 world);
  // SetPosition({x, y, position().z}) to the bit, without computing the world x and y first.
  void SetPositionKeepingZ(Vec2 world);
  float rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;

  // A world pose in the plane: position x and y, rotation in degrees.
  struct Pose2D {
    float x = 0, y = 0, degrees = 0;
  };
  // position().xy() and rotation() to the bit, in one walk up the parents.
  Pose2D worldPose2D() const;
  // SetPositionKeepingZ(world), then SetRotation(worldDegrees) when `turn`, then worldPose2D(), to the
  // bit: what a physics body writes back and reads again at every step, in one walk up the parents.
  Pose2D SetWorldPose2D(Vec2 world, bool turn, float worldDegrees);

  // The object's own axes in world space (unit length).
  Vec3 up() const;
  Vec3 right() const;

  // Moves along the object's own axes by `delta` (scaled by nothing: units of the parent space).
  void Translate(Vec3 delta);

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and (as far as it can) scale by default.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
  const Children& children() const { return children_; }
  int GetSiblingIndex() const;
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;

  // Change tracking. Every change of a transform's own position, rotation, scale or parent takes the
  // next number of one clock shared by all transforms, so a reader that noted RevisionNow() can tell
  // whether a world pose may have moved since by comparing numbers up the parents, without computing
  // the pose. A reader that sees a change still compares the pose it computes: a change may leave the
  // pose's bits as they were.
  static std::uint64_t RevisionNow() { return revisionClock_; }
  std::uint64_t revision() const { return revision_; }
  // Whether this transform or a parent changed since `revision` (world position, rotation, scale).
  bool ChangedSince(std::uint64_t revision) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->revision_ > revision) return true;
    }
    return false;
  }
  // Physics use: marks a transform that a static shape reads its pose from. A change of a marked one
  // moves WatchedRevision(), so such shapes learn in one comparison that none of theirs changed.
  void Watch() { watched_ = true; }
  static std::uint64_t WatchedRevision() { return watchedRevision_; }
  // The same for shapes that read only the world scale: a change of scale or parent moves it. Such a
  // mark goes with the first change, which sends every shape watching to look again (and mark anew):
  // a shot growing at every frame would otherwise move it at every frame.
  void WatchScale() { scaleWatched_ = true; }
  static std::uint64_t ScaleWatchedRevision() { return scaleWatchedRevision_; }
  // Whether the world scale may have changed since `revision` (a scale or a parent changed).
  bool ScaleChangedSince(std::uint64_t revision) const {
    for (const Transform* t = this; t; t = t->parent_) {
      if (t->scaleRevision_ > revision) return true;
    }
    return false;
  }

 private:
  friend class GameObject;
  void Detach();
  void LocalTurn(float& c, float& s) const;         // cosine and sine of the local rotation
  void InverseLocalTurn(float& c, float& s) const;  // and of its negation
  float WorldZ() const;
  bool IsIdentity() const;  // at the origin, unturned and unscaled
  // One level of TransformPoint: a point of this transform's space in its parent's, and the reverse;
  // FromParent first sees whether the reverse would leave the point as it is, FromParentTurned does
  // the whole sum.
  Vec3 ToParent(Vec3 local) const;
  Vec3 FromParent(Vec3 inParent) const;
  Vec3 FromParentTurned(Vec3 inParent) const;
  // Up to kChain parents from the nearest, for walks done from the root down; returns how many. More
  // than that is left to the recursive forms.
  static constexpr int kChain = 15;
  int Parents(const Transform* (&chain)[kChain]) const;
  // The rotation of the first n (> 0) of those parents, summed from the root down as rotation() sums.
  static float ChainDegrees(const Transform* const (&chain)[kChain], int n);
  void Changed(bool scale) {
    revision_ = ++revisionClock_;
    if (scale) scaleRevision_ = revision_;
    if (watched_) watchedRevision_ = revision_;
    if (scale && scaleWatched_) {
      scaleWatched_ = false;
      scaleWatchedRevision_ = revision_;
    }
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  Children children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable std::uint32_t turnBits_ = 0;  // the local rotation's bits the two below are for (0: +0°)
  mutable float turnCos_ = 1, turnSin_ = 0;
  mutable std::uint32_t inverseTurnBits_ = 0;                  // the same for the negated rotation
  mutable float inverseTurnCos_ = 1, inverseTurnSin_ = -0.0f;  // of -0°
  bool watched_ = false;
  bool scaleWatched_ = false;
  std::uint64_t revision_ = 0;
  std::uint64_t scaleRevision_ = 0;
  static inline std::uint64_t revisionClock_ = 0;
  static inline std::uint64_t watchedRevision_ = 0;
  static inline std::uint64_t scaleWatchedRevision_ = 0;
};

}  // namespace engine
