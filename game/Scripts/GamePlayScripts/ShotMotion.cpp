/*
 * Overwrites the body's velocity on each enable, so a reused shot carries nothing over from its
 * last flight.
 */
#include "Scripts/GamePlayScripts/ShotMotion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void ShotMotion::OnEnable() {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>())
    body->SetVelocity(transform().up().xy() * speed);
}
