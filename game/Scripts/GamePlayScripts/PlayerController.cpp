/*
 * Turns input into steps, shots and animator flags, all inside Update. One branch picks left,
 * right or idle, and a separate one fires, so the character can walk and shoot in the same frame.
 * Start resolves the animator ids first; with no animator, SetBool does nothing and movement and
 * shots still work.
 */
#include "Scripts/GamePlayScripts/PlayerController.h"

#include "Controls/ControlBindings.h"
#include "Scripts/Controllers/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"

void PlayerController::Start() {
  _animator = gameObject().GetComponent<engine::Animator>();
  if (_animator) {
    idleId_ = _animator->Id("IsIdle");
    leftId_ = _animator->Id("IsLeft");
    attackId_ = _animator->Id("IsAttack");
  }
  SetBool(idleId_, true);
}

void PlayerController::Update() {
  using engine::Input;
  const float h = useHorizontalAxis ? Input::GetAxis(engine::Axis::Horizontal) : 0.0f;
  const float step = engine::Time::deltaTime() * GameManager::Instance().PlayerMovementSpeed();
  // Left is tested first, so it wins when both directions are asked for in one frame.
  if (h < 0 || Controls().WentDown(ControlAction::WalkLeft)) {
    transform().Translate({-1 * step, 0, 0});
    SetBool(leftId_, true);
    SetBool(idleId_, false);
  } else if (h > 0 || Controls().WentDown(ControlAction::WalkRight)) {
    transform().Translate({step, 0, 0});
    SetBool(leftId_, false);
    SetBool(idleId_, false);
  } else {
    // IsLeft is not touched here, so it keeps the last walking direction while idle.
    SetBool(idleId_, true);
  }

  if (Controls().WentDown(ControlAction::Fire) || Input::GetMouseButtonDown(0)) {
    // Each press makes a shot of its own; the shot's behaviour or a ball switches it off.
    if (bullet && !guns.empty() && guns[0]) {
      engine::GameObject::Instantiate(bullet->gameObject(), guns[0]->position(), 0, bullet->parent());
    }
    SetBool(attackId_, true);
  } else {
    SetBool(attackId_, false);
  }
}

void PlayerController::SetBool(engine::ParameterId id, bool value) {
  if (_animator) _animator->SetBool(id, value);
}
