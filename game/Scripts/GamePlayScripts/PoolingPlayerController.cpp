/*
 * Handles the player's activation, walking and on-screen buttons. OnEnable prepares the animator
 * ids and the projectile copy and opens a grace period that RevivingPlay closes. JSbuttonDown
 * stores the button state in drag, newdrag and holdbtn; Update combines it with the keyboard axis,
 * moves the player and the scenery, then takes either the fire path or the hold path. Each path
 * collects its animation in a Pose and hands it over through SetPose.
 */
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"

#include <charconv>
#include <cstring>

#include "Controls/ControlBindings.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"

namespace {

// "dragval" and the value as a float prints by default: shortest form, -1 as -1, 0.5 as 0.5.
std::string_view DragLine(float value, char (&out)[48]) {
  constexpr std::string_view prefix = "dragval";
  std::memcpy(out, prefix.data(), prefix.size());
  char* end = std::to_chars(out + prefix.size(), out + sizeof out, value).ptr;
  for (char* c = out + prefix.size(); c != end; ++c) {
    // A value such as 0.00001 is written as 1e-05 and becomes 1E-05.
    if (*c == 'e') *c = 'E';
  }
  // The view points into the caller's buffer, which must outlive it. to_chars adds no terminator,
  // so the length comes from its end pointer.
  return {out, static_cast<size_t>(end - out)};
}

}  // namespace

engine::MethodTable PoolingPlayerController::Methods() const {
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&PoolingPlayerController::RevivingPlay>("RevivingPlay"),
      engine::Bind<&PoolingPlayerController::DieAnim>("DieAnim"),
  };
  return methods;
}

// Null until a copy has been made, so callers test the result before using it.
engine::GameObject* PoolingPlayerController::projectile() const {
  engine::Transform* copy = instantitatedbullet.get();
  return copy ? &copy->gameObject() : nullptr;
}

void PoolingPlayerController::OnEnable() {
  if (Shields_Object) Shields_Object->SetActive(false);
  engine::Log::Debug(ToString(UIController::Instance()._CT));
  spreadtime = 0;
  _animator = gameObject().GetComponent<engine::Animator>();
  if (_animator) {
    speedId_ = _animator->Id(speedanim);
    idleId_ = _animator->Id(isIdleanim);
    attackId_ = _animator->Id(isAttackAnim);
    dieId_ = _animator->Id(isDieAnim);
  }
  SetBool(idleId_, true);
  // A revive taken before the player is gone re-enables this behaviour on a live object: the dying
  // pose of the fatal hit ends here, not only when the object is shown again.
  SetBool(dieId_, false);
  MakeProjectileCopy();
  // OnHit sets this factor to 0; without the reset a revived player would take input but stay in
  // place.
  canplayermove = 1;
  if (Controller) {
    // Hides every control set; SetControllerUI later shows the one for the chosen scheme.
    for (engine::Transform* child : Controller->transform().children()) child->gameObject().SetActive(false);
  }
  _revivingpause = true;
  // Two guards cover the grace period: the layer rule stops contacts between balls and the player,
  // and _revivingpause makes OnHit ignore strikers on other layers, such as enemies. RevivingPlay
  // lifts both together.
  Layers::IgnoreLayerCollision(kBallLayer, kPlayerLayer, true);
  Invoke("RevivingPlay", kRevivingPause);
}

void PoolingPlayerController::MakeProjectileCopy() {
  if (!bullet) return;
  engine::GameObject* copy;
  {
    // The copy is made inactive: it must not start a flight (or its behaviours' first frame) here.
    engine::GameObject::LifecycleHold hold;
    copy = engine::GameObject::Instantiate(bullet->gameObject(), bullet->parent());
    copy->SetActive(false);
  }
  instantitatedbullet = &copy->transform();
}

void PoolingPlayerController::RevivingPlay() {
  Layers::IgnoreLayerCollision(kBallLayer, kPlayerLayer, false);
  _revivingpause = false;
}

void PoolingPlayerController::SetControllerUI() {
  if (!Controller) return;
  Controller->SetActive(true);
  _GameController = UIController::Instance()._CT;
  // The count guards GetChild: child 3 exists only with at least four children. With too few
  // children, or another scheme, no set is switched on here.
  const int sets = Controller->transform().childCount();
  if (_GameController == Constants::controllerType::TouchToMove && sets > 3) {
    Controller->transform().GetChild(3)->gameObject().SetActive(true);
  } else if (_GameController == Constants::controllerType::Buttons && sets > 0) {
    Controller->transform().GetChild(0)->gameObject().SetActive(true);
  }
}

void PoolingPlayerController::HideControllers() {
  if (Controller) Controller->SetActive(false);
}

void PoolingPlayerController::JSbuttonDown(float _val) {
  drag = _val;
  move = true;
  SetBool(idleId_, false);
  SetBool(attackId_, false);
  SetFloat(speedId_, _val);
  char line[48];
  engine::Log::Debug(DragLine(drag, line));
  // A release passes 0, which ends the hold but leaves move set; Update then shows idle because
  // drag is 0.
  if (_val == 0) {
    holdbtn = false;
  } else {
    holdbtn = true;
    newdrag = _val;
  }
  engine::Log::Debug(holdbtn ? "True" : "False");
}

void PoolingPlayerController::GetMove() {
  move = true;
  t = 0;
  startpos = transform().position();
  const engine::Camera* camera = engine::Camera::main();
  // From canvas pixels, not window pixels: a recorded run walks to the same spot in any window.
  finalpost = camera ? camera->CanvasToWorldPoint(engine::Input::pointerCanvas())
                     : engine::Vec3(engine::Input::pointerWorld());
  playerDirection = startpos.x - finalpost.x;
  SetBool(idleId_, false);
  SetFloat(speedId_, playerDirection);
}

void PoolingPlayerController::Update() {
  const float h = engine::Input::GetAxis(engine::Axis::Horizontal);
  const float dt = engine::Time::deltaTime();
  const float speed = GameManager::Instance().PlayerMovementSpeed();
  // Fields are overwritten as the frame is worked out, and only the last values reach the
  // animator. A held left button with drag -1 ends up with idle false, speed -1 and attack false.
  Pose pose;
  // Left wins when both directions are asked for.
  if (h < 0 || drag < 0) {
    transform().Translate({-1 * dt * speed * static_cast<float>(canplayermove), 0, 0});
    MoveEnvironment(true);
    pose.idle = false;
    pose.speed = -1;
  } else if (h > 0 || drag > 0) {
    transform().Translate({1 * dt * speed * static_cast<float>(canplayermove), 0, 0});
    MoveEnvironment(false);
    pose.idle = false;
    pose.speed = 1;
  }
  if (!move || drag == 0) {
    pose.idle = true;
    pose.speed = 0;
  }
  // Frozen (the start screen, the pause screen): fire input does nothing, not even count.
  const bool frozen = engine::Time::timeScale() <= 0;
  if (!frozen && (Controls().WentDown(ControlAction::Fire) || fire)) {
    // The walking pose goes out first because FireStep overrides it with the attack pose when a
    // shot leaves. Attack is still unset here, so while the earlier shot is in flight that flag
    // stays as it was.
    SetPose(pose);
    FireStep();
    return;
  }
  pose.attack = false;
  if (holdbtn) {
    SetPose(pose);
    // Launching a shot clears drag, which would stop a walk under a held button; the re-send puts
    // newdrag back. The timer runs only in frames that hold a button and do not fire, and it keeps
    // its remainder between presses, so the first re-send may come sooner than kHoldResend.
    _timer -= dt;
    if (_timer > 0) return;
    JSbuttonDown(newdrag);
    _timer = kHoldResend;
    return;
  }
  pose.idle = true;
  pose.speed = 0;
  SetPose(pose);
  // With no button held, a leftover drag must not carry into the next frame.
  drag = 0;
}

// Scenery moves the same way as the player but has its own factor, which the wall triggers set to
// 0 and back to 1, so the layers can stand still while the player walks on. For a player step of 2
// units the four layers move 0.02, 0.06, 0.16 and 0.16.
void PoolingPlayerController::MoveEnvironment(bool isleft) {
  const auto& layers = InGameDialogModel::Instance().Environment;
  const float step = (isleft ? -1.0f : 1.0f) * engine::Time::deltaTime() *
                     GameManager::Instance().PlayerMovementSpeed() * static_cast<float>(canenvironmentrmove);
  // A list shorter than four is a scene error; the layers that are there still move.
  const size_t n = layers.size() < 4 ? layers.size() : 4;
  for (size_t i = 0; i < n; ++i) {
    if (engine::GameObject* layer = layers[i].get())
      layer->transform().Translate({step * kSceneryFactors[i], 0, 0});
  }
}

void PoolingPlayerController::OnTriggerEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Wall")) canenvironmentrmove = 0;
}

void PoolingPlayerController::OnTriggerExit2D(const engine::Collision2D& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Wall")) canenvironmentrmove = 1;
}

void PoolingPlayerController::SetBool(engine::ParameterId id, bool value) {
  if (_animator) _animator->SetBool(id, value);
}

void PoolingPlayerController::SetFloat(engine::ParameterId id, float value) {
  if (_animator) _animator->SetFloat(id, value);
}

// A field left unset is not written, so the animator keeps its current value for it.
void PoolingPlayerController::SetPose(const Pose& pose) {
  engine::Animator* animator = _animator;
  if (!animator) return;
  if (pose.idle) animator->SetBool(idleId_, *pose.idle);
  if (pose.attack) animator->SetBool(attackId_, *pose.attack);
  if (pose.speed) animator->SetFloat(speedId_, *pose.speed);
}
