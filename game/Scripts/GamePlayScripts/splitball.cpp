/*
 * Handles a ball's contacts: a shot splits or removes it, while walls, floor and blocks push it
 * on. OnCollisionEnter2D runs Split first and then the wall and floor tests. The isleft flag
 * carries the horizontal direction between contacts, and Split gives its two released children
 * opposite values. Split ends by retiring the ball through DestroyObject and switching the shot
 * off.
 */
#include "Scripts/GamePlayScripts/splitball.h"

#include "DailyMission.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/Controllers/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace {

void Push(engine::Transform& ball, engine::Vec2 force) {
  if (auto* body = ball.gameObject().GetComponent<engine::Rigidbody2D>()) body->AddForce(force);
}

}  // namespace

engine::Rigidbody2D* splitball::Body() const {
  return gameObject().GetComponent<engine::Rigidbody2D>();
}

void splitball::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject) return;
  engine::GameObject& other = *collision.gameObject;
  // Split destroys the ball only at the end of the frame, so the code below can still use its
  // transform and body.
  if (other.CompareTag("Bullet")) Split(other);

  const float forceSpeed = GameManager::Instance().ForceSpeed();
  const engine::Vec2 right = transform().right().xy();
  engine::Rigidbody2D* body = Body();
  if (other.CompareTag("Wall")) {
    // The flag holds the direction before the hit: a ball going left is pushed right, and the
    // other way round. It flips on every wall contact, whichever side the wall is on.
    if (isleft) {
      engine::Log::Debug("wallhit");
      isleft = false;
      if (body) body->AddForce(right * (forceSpeed * kWallPushFactor));
    } else {
      isleft = true;
      if (body) body->AddForce(right * (-forceSpeed * kWallPushFactor));
    }
  }
  // Tested apart from the tag, so an object tagged "Wall" on one of these layers gives both
  // pushes, and this one uses the direction just flipped.
  if (other.layer() == kFloorLayer || other.layer() == kBlockLayer) {
    if (body) {
      body->AddForce(transform().up().xy() * (GameManager::Instance().GroundForce() * kFloorKickFactor));
      body->AddForce(right * (isleft ? -forceSpeed : forceSpeed));
    }
  }
}

void splitball::Split(engine::GameObject& shot) {
  GameManager& game = GameManager::Instance();
  SoundManager& sound = SoundManager::Instance();
  sound.PlaySoundFx(sound.Ballhit);
  game.CheckChiildCount(BallType);

  ParticleController& particles = ParticleController::Instance();
  engine::Transform& self = transform();
  // The first two children are the nested balls. Releasing them lowers the count, so a ball with
  // three children has one left and also takes the spent branch below; a ball with one child goes
  // straight there.
  if (self.childCount() > 1) {
    particles.PlayParticle(particles.smallExplosion, self);
    childA = self.GetChild(0);
    // Both children are fetched before either changes parent, because moving the first would shift
    // the index of the second.
    childB = self.GetChild(1);
    engine::Transform* holder = self.parent();
    childA->gameObject().SetActive(true);
    childB->gameObject().SetActive(true);
    // The children join the holder before this ball leaves it, so checkIsEmpty does not find the
    // holder empty while they remain.
    childA->SetParent(holder);
    childB->SetParent(holder);
    // The flags match the sideways pushes below, so the next floor contact drives each child on in
    // the direction it started.
    if (auto* a = childA->gameObject().GetComponent<splitball>()) a->isleft = true;
    if (auto* b = childB->gameObject().GetComponent<splitball>()) b->isleft = false;
    const engine::Vec2 up = self.up().xy() * kSplitUpForce;
    const engine::Vec2 apart = self.right().xy() * game.ForceSpeed();
    Push(*childA, up);
    Push(*childB, up);
    Push(*childA, apart * -1.0f);
    Push(*childB, apart);
  }

  // Spent: out of the holder, which is how the spawner counts the balls left.
  if (self.childCount() <= 1) {
    particles.PlayParticle(particles.smallExplosion, self);
    engine::Transform* parent = self.parent();
    // Moves up to the holder's parent, or to no parent when the ball has no holder. This must come
    // before checkIsEmpty, or the spent ball would still sit in the holder.
    self.SetParent(parent ? parent->parent() : nullptr);
    LevelManager::Instance().checkIsEmpty();
  }

  LevelManager& level = LevelManager::Instance();
  // The level has one coin object for reuse, so nothing is dropped while the last one is still
  // showing.
  if (game.doescoininstantiate() && level.coin && !level.coin->gameObject().activeSelf()) {
    level.coin->gameObject().SetActive(true);
    level.coin->SetPosition(self.position());
  }
  DailyMission::Instance().UnlockAchievements(DailyGoalsTasks::Hitballs, 1);
  game.AddCoinsAppearance();
  DestroyObject();
  // For the pooled player this ends the flight: FireStep starts no new shot while its copy is
  // active.
  shot.SetActive(false);
}

void splitball::OnTriggerEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Fire")) return;
  engine::Transform& self = transform();
  // With nested balls at 0 and 1 the effect is child 2; without them it is child 0. A ball with
  // exactly two children, or none, has nothing at that index and returns below.
  const int index = self.childCount() >= 2 ? 2 : 0;
  if (index >= self.childCount()) return;
  ParticleChild = self.GetChild(index);
  if (auto* effect = ParticleChild->gameObject().GetComponent<engine::ParticleSystem>()) {
    effect->SetStartColor(engine::Color{1, 0, 0, 1});
  }
}

// Off at once, so nothing else this step reaches it, and gone at the end of the frame: nothing
// brings a spent ball back, and kept, every wave's spent balls would pile up with their bodies.
void splitball::DestroyObject() {
  gameObject().SetActive(false);
  engine::GameObject::Destroy(&gameObject());
}
