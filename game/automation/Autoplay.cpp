/*
 * Plays the game by injecting pointer and key events after each frame. The Bot first lifts the
 * last tap and fire key, then asks ButtonToTap whether a screen wants a tap; if none does, Play
 * turns the player and the balls into plain views, and autoplay::Decide answers with a walk
 * direction and whether to fire. StartAutoplay and StopAutoplay register and remove the one Bot as
 * an engine subsystem, and AutoplayDone reads its frame count and the HUD.
 */
#include "automation/Autoplay.h"

#include <array>
#include <string>

#include "Controls/ControlBindings.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "automation/AutoplayAim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "scenes/MenuSceneParts.h"

namespace {

using engine::GameObject;
using engine::Key;

// A person does not tap the instant a screen appears.
constexpr float kReactionSeconds = 0.35f;
// How long the results stay before the bot moves on (a window keeps playing level after level).
constexpr float kResultSeconds = 2.5f;
// Twenty minutes of frames at 60 a second: a level that long has gone wrong.
constexpr long long kFrameLimit = 20LL * 60 * 60;
// Sizes both per-ball arrays; Play leaves out live balls beyond this many.
constexpr size_t kMaxBalls = 64;

bool Shown(const engine::Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}
bool Shown(const GameObject* object) {
  return object && object->activeInHierarchy();
}

// The first level not completed yet (the next one to play), 1 when all are.
int NextLevel() {
  // Before the data has registered, Instance() would throw, so level 1 is assumed.
  if (!DataController::IsInitialized()) return 1;
  for (const auto& record : DataController::Instance().Get_Data()) {
    if (!record->Unlocked()) return record->LevelID();
  }
  return 1;
}

class Bot : public engine::Subsystem {
 public:
  bool running = false;
  long long frames = 0;

  void AfterFrame() override {
    ++frames;
    // A press lasts one frame: injected after one frame, seen by the next, and lifted here after
    // it.
    if (pointerDown_) {
      engine::Input::InjectPointer(tapAt_, false);
      pointerDown_ = false;
    }
    if (spaceDown_) {
      engine::Input::InjectKey(fireKey_, false);
      spaceDown_ = false;
    }
    if (GameObject* button = ButtonToTap()) {
      Walk(0);
      Tap(*button);
      return;
    }
    wanted_ = nullptr;
    Play();
  }

  void Release() {
    if (pointerDown_) engine::Input::InjectPointer(tapAt_, false);
    if (spaceDown_) engine::Input::InjectKey(fireKey_, false);
    pointerDown_ = spaceDown_ = false;
    Walk(0);
    wanted_ = nullptr;
  }

 private:
  // What a person would tap on this screen; null while playing (or when there is nothing to do).
  GameObject* ButtonToTap() {
    // Both are read through Instance(), which throws while nothing is registered.
    if (!GameManager::IsInitialized() || !InGameDialogModel::IsInitialized()) return nullptr;
    GameManager& game = GameManager::Instance();
    if (game.ReviveDialogOpen()) return Named("ReviveButton");
    InGameDialogModel& hud = InGameDialogModel::Instance();
    if (Shown(hud.EndGamePanel))
      return ResultShown(hud) ? After(kResultSeconds, "BackToMenuButton") : nullptr;
    if (Shown(hud.StartScreen)) return Named("PlayButton");
    if (Shown(hud.OnlineScreen)) {
      if (Shown(hud.playbutton)) return hud.playbutton.get();
      return After(kResultSeconds, "LeaveDuelButton");
    }
    if (hud.gameObject().activeInHierarchy()) return nullptr;  // in play
    return MenuButton();
  }

  // On the menu: Play, the world of the next level, that level's button.
  GameObject* MenuButton() {
    if (UIController::Instance().comicShowing()) return Named("ComicNextButton");
    if (Shown(Named(menu_scene::kMainMenu))) return Named("MainMenuPlayButton");
    const int level = NextLevel();
    // Levels up to 15 are reached through the town world, so 15 picks TownWorldButton and 16
    // SnowWorldButton.
    if (Shown(Named(menu_scene::kWorldSelection)))
      return Named(level > 15 ? "SnowWorldButton" : "TownWorldButton");
    const char* screen = menu_scene::LevelScreenName(level);
    if (Shown(Named(screen))) return Named("LevelButton" + std::to_string(level));
    // A level list other than the wanted one is open: back out of it so that later frames can
    // choose the right world.
    for (const char* other : {"World1Levels", "World2Levels"}) {
      if (Shown(Named(other))) return Named(std::string(other) + "BackButton");
    }
    return nullptr;
  }

  // The message can be up while PointsAnim is still scheduled; the result counts as shown only
  // when that has stopped.
  static bool ResultShown(const InGameDialogModel& hud) {
    return hud.FinalResultMsg && hud.FinalResultMsg->gameObject().activeInHierarchy() &&
           !hud.IsInvoking("PointsAnim");
  }

  static GameObject* Named(const std::string& name) { return GameObject::Find(name); }

  // The named button once the screen has been up for `seconds`.
  GameObject* After(float seconds, const char* name) {
    // The clock restarts when the button differs from the last call's. Tap's reaction time comes
    // on top, so a results button is pressed about 2.5 + 0.35 = 2.85 seconds after it is first
    // found.
    GameObject* button = Named(name);
    if (button != lingering_) {
      lingering_ = button;
      lingerFor_ = 0;
    }
    lingerFor_ += engine::Time::unscaledDeltaTime();
    return lingerFor_ >= seconds ? button : nullptr;
  }

  // The first call for a button only notes it; the press comes on a later frame, once the reaction
  // time has passed and the button accepts input. Unscaled time keeps this running while timeScale
  // is 0.
  void Tap(GameObject& button) {
    if (&button != wanted_) {
      wanted_ = &button;
      waited_ = 0;
      return;
    }
    waited_ += engine::Time::unscaledDeltaTime();
    const engine::Button* b = button.GetComponent<engine::Button>();
    if (waited_ < kReactionSeconds || !button.activeInHierarchy() || !b || !b->interactable()) return;
    tapAt_ = engine::UISystem::CentreOf(button);
    engine::Input::InjectPointer(tapAt_, true);
    pointerDown_ = true;
    // Another press of the same button must wait the reaction time again.
    wanted_ = nullptr;
  }

  void Walk(int direction) {
    // Keys are injected only on a change of direction. The keys remembered from the last change
    // are lifted before the bindings are read again, so a rebinding in mid-walk leaves no old key
    // held.
    if (direction == walking_) return;
    // The player's own keys, so a rebound game plays as well.
    engine::Input::InjectKey(leftKey_, false);
    engine::Input::InjectKey(rightKey_, false);
    leftKey_ = Controls().Get(ControlAction::WalkLeft, ControlDevice::Keyboard);
    rightKey_ = Controls().Get(ControlAction::WalkRight, ControlDevice::Keyboard);
    engine::Input::InjectKey(leftKey_, direction < 0);
    engine::Input::InjectKey(rightKey_, direction > 0);
    walking_ = direction;
  }

  void Play() {
    if (!LevelManager::IsInitialized() || !PoolingPlayerController::IsInitialized() ||
        engine::Time::timeScale() <= 0) {
      Walk(0);
      return;
    }
    PoolingPlayerController& player = PoolingPlayerController::Instance();
    if (!player.isActiveAndEnabled()) {
      Walk(0);
      return;
    }
    autoplay::PlayerView view;
    const engine::Vec3 at = player.transform().position();
    view.x = at.x;
    view.muzzleX = at.x;
    // Used when there is no first gun: a point 1.25 above the player's position.
    view.muzzleY = at.y + 1.25f;
    if (!player.guns.empty() && player.guns[0]) {
      const engine::Vec3 muzzle = player.guns[0]->position();
      view.muzzleX = muzzle.x;
      view.muzzleY = muzzle.y;
    }
    const GameObject* shot = player.projectile();
    view.shotBusy = shot && shot->activeSelf();
    view.immune = player._revivingpause;

    size_t count = 0;
    if (GameObject* holder = LevelManager::Instance().BallHandler.get();
        holder && holder->activeInHierarchy()) {
      // Decide subtracts gravity from the upward speed, so the sign is flipped: y = -10 with a
      // gravity scale of 0.5 gives 5.
      const float gravity = -engine::Physics2D::gravity().y;
      for (const engine::Transform* child : holder->transform().children()) {
        if (count == kMaxBalls) break;
        const GameObject& ball = child->gameObject();
        if (!ball.activeInHierarchy()) continue;
        const BallParts& parts = PartsOf(ball, count);
        autoplay::BallView& b = balls_[count++];
        const engine::Vec3 p = child->position();
        b.position = {p.x, p.y};
        // Without a body, or with a kinematic one, the ball is taken to hang still.
        b.velocity = {};
        b.gravity = 0;
        if (const auto* body = parts.body; body && !body->isKinematic()) {
          b.velocity = body->velocity();
          b.gravity = gravity * body->gravityScale();
        }
        const auto* circle = parts.circle;
        // The collider's radius is in local units: 0.5 on a ball scaled by 2 gives 1.
        b.radius = (circle ? circle->radius() : 0.5f) * child->lossyScale().x;
      }
    }
    const autoplay::Decision decision = autoplay::Decide(view, {balls_.data(), count});
    Walk(decision.walk);
    if (decision.fire) {
      fireKey_ = Controls().Get(ControlAction::Fire, ControlDevice::Keyboard);
      engine::Input::InjectKey(fireKey_, true);
      spaceDown_ = true;
    }
  }

  // A ball's body and circle, kept from frame to frame: looking them up walks every component of
  // every ball. Components are only ever added, never taken away, so the same object with as many
  // components as before has the same first body and circle.
  struct BallParts {
    engine::ObjectId id;
    size_t components = 0;
    const engine::Rigidbody2D* body = nullptr;
    const engine::CircleCollider2D* circle = nullptr;
  };

  // The parts of `ball`, seen `slot`th among the live balls (the holder keeps its order).
  const BallParts& PartsOf(const GameObject& ball, size_t slot) {
    BallParts& parts = parts_[slot];
    // When a ball goes, those after it move up a slot, the ids no longer match and the parts are
    // looked up again.
    if (parts.id != ball.id() || parts.components != ball.components().size()) {
      parts.id = ball.id();
      parts.components = ball.components().size();
      parts.body = ball.GetComponent<engine::Rigidbody2D>();
      parts.circle = ball.GetComponent<engine::CircleCollider2D>();
    }
    return parts;
  }

  std::array<autoplay::BallView, kMaxBalls> balls_{};
  std::array<BallParts, kMaxBalls> parts_{};
  engine::Vec2 tapAt_{};
  bool pointerDown_ = false;
  bool spaceDown_ = false;
  int walking_ = 0;
  Key leftKey_ = Key::Left, rightKey_ = Key::Right, fireKey_ = Key::Space;
  // Compared by address only, never dereferenced, so it may outlive the button.
  const GameObject* wanted_ = nullptr;
  float waited_ = 0;
  const GameObject* lingering_ = nullptr;
  float lingerFor_ = 0;
};

// The runtime is handed this object's address, so it lives in a static.
Bot& TheBot() {
  static Bot bot;
  return bot;
}

}  // namespace

void StartAutoplay() {
  Bot& bot = TheBot();
  if (bot.running) return;
  bot.running = true;
  bot.frames = 0;
  engine::Runtime::AddSubsystem(&bot);
}

void StopAutoplay() {
  Bot& bot = TheBot();
  if (!bot.running) return;
  // Once the subsystem is removed AfterFrame no longer runs, so nothing else would lift a held key
  // or pointer.
  bot.Release();
  engine::Runtime::RemoveSubsystem(&bot);
  bot.running = false;
}

bool AutoplayRunning() {
  return TheBot().running;
}

bool AutoplayDone() {
  const Bot& bot = TheBot();
  if (!bot.running) return false;
  // Checked before the HUD, so a run that never reaches a level still ends, after 20 * 60 * 60 =
  // 72,000 frames.
  if (bot.frames >= kFrameLimit) return true;
  if (!InGameDialogModel::IsInitialized()) return false;
  const InGameDialogModel& hud = InGameDialogModel::Instance();
  if (Shown(hud.EndGamePanel)) {
    return hud.FinalResultMsg && hud.FinalResultMsg->gameObject().activeInHierarchy() &&
           !hud.IsInvoking("PointsAnim");
  }
  // A duel counts as over when its screen has lost the play button and shows the score.
  return Shown(hud.OnlineScreen) && !Shown(hud.playbutton) && hud.OnlineScore &&
         hud.OnlineScore->gameObject().activeInHierarchy();
}
