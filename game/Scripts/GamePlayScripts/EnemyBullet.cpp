#include "Scripts/GamePlayScripts/EnemyBullet.h"

#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/GamePlayScripts/EnemyKinds.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "engine/core/GameObject.h"

void EnemyBullet::Start() {
  if (!bullet) return;
  engine::Transform* parent = transform().parent();
  engine::GameObject* copy;
  {
    // Made inactive: the rock must not wake (and start falling) before the zone drops it.
    engine::GameObject::LifecycleHold hold;
    copy = engine::GameObject::Instantiate(bullet->gameObject(), parent);
    copy->transform().SetParent(parent);
    copy->SetActive(false);
  }
  instantitatedbullet = &copy->transform();
}

void EnemyBullet::OnTriggerEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !DropsRocksTag(collision.gameObject->tag())) return;
  if (!instantitatedbullet || instantitatedbullet->gameObject().activeSelf()) return;
  engine::Transform& rock = *instantitatedbullet;
  rock.SetPosition(transform().position());
  ParticleController& particles = ParticleController::Instance();
  particles.PlayParticle(particles.GroundRockHit, transform());
  rock.SetRotation(0);
  if (bullet) rock.SetLocalScale(bullet->localScale());
  rock.gameObject().SetActive(true);
  rock.SetParent(transform().parent());
  if (BlockPlayer) BlockPlayer->SetActive(true);
  // A zone needs the enemy's walker to turn it round; one tagged so without it walks on.
  if (auto* enemy = collision.gameObject->GetComponent<EnemyManager>()) enemy->isleft = !enemy->isleft;
}
