// The player's rig end to end: its layout, the on-screen controls under real taps, and the player
// against real bodies (a floor, the walls, falling balls) in the physics world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RevivePotion.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/Layers.h"
#include "automation/GameSetup.h"
#include "engine/app/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "scenes/LevelCollisions.h"
#include "scenes/PlayerRig.h"
#include "shieldFlick.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Builds the player's rig in a small hand-made field and plays it frame by frame, with input from
// injected pointers and keys or from direct calls to its controller. The menu is started first
// because the rig and the field use its singletons, such as the UI controller and the in-game
// dialog. Expected positions come from a walking speed of 5 units a second, which is 5/60 of a
// unit in one of these frames. Most cases that involve a deadly ball first wait out the grace
// period of about two seconds in which balls pass through the player.
constexpr double kFrame = 1.0 / 60.0;

class PlayerRigTest : public ::testing::Test {
 protected:
  // The order matters: the engine is cleaned before its systems are installed, the scenes are
  // registered before the menu starts, and BuildField needs the menu's dialog. The collision rules
  // and the floor are in place before the player, so its first frame already runs against them.
  void SetUp() override {
    Clean();
    engine::Physics2D::Install();
    engine::Input::Install();
    engine::UISystem::Install();
    RegisterGameScenes();
    StartMenu();
    Frames(1);
    engine::Time::SetTimeScale(1);
    BuildField();
    SetLevelCollisions(nullptr);  // as the level scene sets them
    player = BuildPlayerRig(nullptr);
    Frames(1);
  }
  // Cleans while the systems are still installed, then uninstalls them in the reverse order of
  // SetUp.
  void TearDown() override {
    Clean();
    engine::UISystem::Uninstall();
    engine::Input::Uninstall();
    engine::Physics2D::Uninstall();
  }
  // The store in memory keeps saved values from one case out of the next and leaves no file
  // behind.
  static void Clean() {
    engine::ResetEngine();
    engine::PlayerPrefs::OpenInMemory();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Frame(kFrame);
  }
  // Rounds to whole frames: 0.5 s is 30 frames, and 2.2 s is 132.
  static void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  // The floor and the side walls as the level lays them out: solid faces at y -3.8 and x +-9, and
  // a slightly wider "Wall" trigger on each side.
  void BuildField() {
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(10);
    // The box is 2 high around its centre, so its top lies at -4.8 + 1 = -3.8, where the player's
    // feet stand.
    floor->transform().SetPosition({0, -4.8f, 0});
    floor->AddComponent<engine::BoxCollider2D>(Vec2{20, 2});
    for (float side : {-1.0f, 1.0f}) {
      GameObject* wall = GameObject::Create(side < 0 ? "WallLeft" : "WallRight");
      wall->SetTag("Wall");
      wall->transform().SetPosition({side * 9.3f, 0, 0});
      wall->AddComponent<engine::BoxCollider2D>(Vec2{0.6f, 12});
      GameObject* zone = GameObject::Create(side < 0 ? "WallLeftZone" : "WallRightZone");
      zone->SetTag("Wall");
      zone->transform().SetPosition({side * 9.3f, 0, 0});
      // The trigger's inner face is at 9.3 - 0.4 = 8.9 and the solid wall's at 9.3 - 0.3 = 9.0, so
      // a walking player touches the trigger first and the scenery can stop by the time the wall
      // does.
      zone->AddComponent<engine::BoxCollider2D>(Vec2{0.8f, 12}).SetIsTrigger(true);
    }
    InGameDialogModel& hud = InGameDialogModel::Instance();
    // The dialog's own layers are replaced by bare objects, which the cases can watch through
    // scenery; both lists have the same order.
    hud.Environment.clear();
    for (int i = 0; i < 4; ++i) {
      scenery.push_back(GameObject::Create("Layer" + std::to_string(i)));
      hud.Environment.emplace_back(scenery.back());
    }
  }
  // The tag and layer 8 make it a ball to the game's rules. It falls under gravity from where it
  // is placed and stays until the case destroys it.
  GameObject* Ball(Vec2 at) {
    GameObject* ball = GameObject::Create("Ball");
    ball->SetTag("Ball");
    ball->SetLayer(8);
    ball->transform().SetPosition({at.x, at.y, 0});
    ball->AddComponent<engine::Rigidbody2D>().SetFreezeRotation(true);
    ball->AddComponent<engine::CircleCollider2D>(0.32f);
    return ball;
  }

  PoolingPlayerController& Controller() const { return *player->GetComponent<PoolingPlayerController>(); }
  float X() const { return player->transform().position().x; }
  float Y() const { return player->transform().position().y; }
  static GameObject& Named(const char* name) {
    GameObject* o = GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static std::vector<std::string> ChildNames(const GameObject& o) {
    std::vector<std::string> names;
    for (const engine::Transform* c : o.transform().children()) names.push_back(c->gameObject().name());
    return names;
  }
  // The pointer stays down after this returns, so the button is held until Release. The frame run
  // here already counts as held: Press and then Frames(29) is 30 frames of walking.
  static void Press(const char* button) {
    engine::Input::InjectPointer(engine::UISystem::CentreOf(Named(button)), true);
    Frames(1);
  }
  static void Release(const char* button) {
    engine::Input::InjectPointer(engine::UISystem::CentreOf(Named(button)), false);
    Frames(1);
  }

  std::vector<GameObject*> scenery;
  GameObject* player = nullptr;
};

TEST_F(PlayerRigTest, TheRigIsLaidOutAsTheLevelExpects) {
  EXPECT_EQ(player->name(), "Player");
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 9);
  EXPECT_NEAR(player->transform().position().y, -3.8f, 0.02f);
  const auto* sprite = player->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->size(), (Vec2{1.0f, 1.4f}));
  EXPECT_EQ(sprite->pivot(), engine::SpritePivot::BottomCenter);
  EXPECT_EQ(player->GetComponent<engine::BoxCollider2D>()->size(), (Vec2{0.6f, 1.3f}));
  EXPECT_TRUE(player->GetComponent<engine::Rigidbody2D>()->freezeRotation());
  // The children's order is part of the layout, here and in the lists below: this test itself
  // reaches the shot's parts by index.
  EXPECT_EQ(ChildNames(*player), (std::vector<std::string>{"Muzzle", "Shields_Object"}));
  const Vec3 muzzle = Controller().guns[0]->localPosition();
  EXPECT_GT(muzzle.y, 1.2f);
  EXPECT_LT(muzzle.y, 1.4f);

  GameObject& shot = Controller().bullet->gameObject();
  EXPECT_FALSE(shot.activeSelf());
  EXPECT_EQ(shot.tag(), "Bullet");
  EXPECT_EQ(shot.layer(), 11);
  EXPECT_EQ(ChildNames(shot), (std::vector<std::string>{"Harpoon", "LeftPiece", "RightPiece"}));
  // Index 0 is the harpoon; 1 and 2 are the left and right pieces, which stay inactive until they
  // are needed but must already carry the shot's tag and layer.
  for (int i = 1; i <= 2; ++i) {
    const GameObject& side = shot.transform().GetChild(i)->gameObject();
    EXPECT_FALSE(side.activeSelf());
    EXPECT_EQ(side.layer(), 11);
    EXPECT_EQ(side.tag(), "Bullet");
    EXPECT_NE(side.GetComponent<engine::BoxCollider2D>(), nullptr);
  }
  EXPECT_EQ(shot.transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>()->spritePath(),
            "shot/mid.svg");
  EXPECT_EQ(shot.GetComponent<engine::Rigidbody2D>()->gravityScale(), 0);

  GameObject& bubble = *Controller().Shields_Object;
  EXPECT_FALSE(bubble.activeSelf());
  EXPECT_EQ(bubble.layer(), kShieldLayer);
  EXPECT_FLOAT_EQ(bubble.GetComponent<engine::CircleCollider2D>()->radius(), 0.95f);
  const shieldFlick& flick = *bubble.GetComponent<shieldFlick>();
  EXPECT_EQ(flick.player.get(), &player->transform());
  EXPECT_EQ(flick.BubblepopAnim->name(), "BubblepopAnim");
  EXPECT_FALSE(flick.BubblepopAnim->activeSelf());

  GameObject& controls = *Controller().Controller;
  EXPECT_NE(controls.GetComponent<engine::Canvas>(), nullptr);
  // The controls stay hidden until SetControllerUI shows the set that fits the chosen scheme.
  EXPECT_FALSE(controls.activeSelf());
  EXPECT_EQ(ChildNames(controls),
            (std::vector<std::string>{"ButtonPad", "SpareSet1", "SpareSet2", "SideButtons"}));
  EXPECT_EQ(ChildNames(Named("ButtonPad")),
            (std::vector<std::string>{"MoveLeftButton", "MoveRightButton", "FireButton"}));
  EXPECT_EQ(ChildNames(Named("SideButtons")),
            (std::vector<std::string>{"SideLeftArea", "SideRightArea", "SideFireButton"}));
}

TEST_F(PlayerRigTest, ThePlayerStandsOnTheFloor) {
  Seconds(1);
  EXPECT_NEAR(Y(), -3.8f, 0.03f);
  EXPECT_NEAR(X(), 0, 1e-4);
}

TEST_F(PlayerRigTest, TheButtonPadWalksAndFires) {
  // The scheme comes first, because SetControllerUI chooses between the two sets of buttons by it.
  UIController::Instance()._CT = Constants::controllerType::Buttons;
  Controller().SetControllerUI();
  ASSERT_TRUE(Named("ButtonPad").activeInHierarchy());
  ASSERT_FALSE(Named("SideButtons").activeInHierarchy());
  Press("MoveRightButton");
  Frames(29);
  // 30 frames at 5/60 are 2.5 units; the tolerance is well under one frame's step of 0.083.
  EXPECT_NEAR(X(), 30 * 5.0f / 60.0f, 0.02f);
  EXPECT_GT(scenery[3]->transform().position().x, 0);
  Release("MoveRightButton");
  const float x = X();
  Frames(5);
  EXPECT_NEAR(X(), x, 1e-3);
  EXPECT_FALSE(Controller().moveHeld());

  Press("FireButton");
  EXPECT_TRUE(Controller().fireHeld());
  EXPECT_TRUE(Controller().projectile()->activeSelf());
  Release("FireButton");
  EXPECT_FALSE(Controller().fireHeld());

  Press("MoveLeftButton");
  Frames(9);
  // Ten frames to the left are about 0.83 units, so half a unit is passed with room to spare.
  EXPECT_LT(X(), x - 0.5f);
  EXPECT_TRUE(player->GetComponent<engine::SpriteRenderer>()->flipX());  // faces left
  EXPECT_LT(Controller().guns[0]->position().x, X());                    // and the gun with it
  Release("MoveLeftButton");
}

TEST_F(PlayerRigTest, TheSideAreasWalkAndTheirFireButtonFires) {
  UIController::Instance()._CT = Constants::controllerType::TouchToMove;
  Controller().SetControllerUI();
  ASSERT_TRUE(Named("SideButtons").activeInHierarchy());
  Press("SideLeftArea");
  Frames(19);
  EXPECT_NEAR(X(), -20 * 5.0f / 60.0f, 0.02f);
  Release("SideLeftArea");
  Press("SideRightArea");
  Frames(4);
  Release("SideRightArea");
  // 20 frames left and 5 right leave 15 to the left, -1.25. The frames that Release runs add no
  // step.
  EXPECT_NEAR(X(), -15 * 5.0f / 60.0f, 0.02f);
  Press("SideFireButton");
  EXPECT_TRUE(Controller().projectile()->activeSelf());
  Release("SideFireButton");
}

TEST_F(PlayerRigTest, TheWallStopsThePlayerAndItsTriggerStopsTheScenery) {
  Controller().JSbuttonDown(1);
  Seconds(2.2);  // 11 units of walking: far into the wall
  // Pushed into the wall every frame and back out by the solver: it stays within a frame's step.
  EXPECT_LT(X(), 9.0f - 0.3f + 5.0f / 60.0f * 2);
  EXPECT_GT(X(), 8.0f);
  EXPECT_EQ(Controller().sceneryFactor(), 0);
  const float layer = scenery[2]->transform().position().x;
  Frames(10);
  // The player still pushes to the right during these frames, so a layer that kept following the
  // walking would have moved.
  EXPECT_FLOAT_EQ(scenery[2]->transform().position().x, layer);
  Controller().JSbuttonDown(-1);
  Seconds(0.5);
  EXPECT_EQ(Controller().sceneryFactor(), 1);
  EXPECT_LT(scenery[2]->transform().position().x, layer);
}

TEST_F(PlayerRigTest, ABallFallsThroughDuringTheGraceAndKillsAfterIt) {
  GameObject* early = Ball({0, -1.5f});
  Seconds(0.8);
  EXPECT_TRUE(Controller().enabled());
  EXPECT_LT(early->transform().position().y, -3.0f);  // it went through the player
  // Removed before the grace ends: left lying at the player's feet, it could kill the player then
  // and spoil the second half.
  GameObject::Destroy(early);
  Seconds(1.5);
  ASSERT_FALSE(Controller()._revivingpause);
  Ball({0, -1.5f});
  Seconds(0.6);
  EXPECT_FALSE(Controller().enabled());
  EXPECT_TRUE(player->GetComponent<engine::Animator>()->IsInState("die"));
}

TEST_F(PlayerRigTest, TheShieldBubbleTakesTheBallInsteadOfThePlayer) {
  // Past the grace first, so that it is the bubble that saves the player and not the grace.
  Seconds(2.2);
  Controller().ShieldTurnOn(true);
  Frames(2);
  GameObject* ball = Ball({0, 0});
  Seconds(0.7);
  EXPECT_TRUE(Controller().enabled());
  EXPECT_TRUE(Controller().Shields_Object->GetComponent<shieldFlick>()->BubblepopAnim->activeSelf());
  // 1.9 is the bubble's diameter, twice its radius of 0.95, measured up from the floor.
  EXPECT_GT(ball->transform().position().y, -3.8f + 1.9f);  // stopped on the bubble's top
  GameObject::Destroy(ball);
  Seconds(2.0);
  EXPECT_FALSE(Controller().Shields_Object->activeSelf());
  // While the bubble is up, balls (layer 8) may be set to pass the player (layer 9); once it is
  // gone they must collide again, or no ball could hurt the player any more.
  EXPECT_FALSE(Layers::GetIgnoreLayerCollision(8, 9));
}

// A ball striking from the side pushes the body; the character still moves only by walking: it stays
// where it was struck while dying, and after the revive, taken while the player is still down
// (before 2 s) or after it is gone.
class PlayerRigReviveTest : public PlayerRigTest, public ::testing::WithParamInterface<double> {};

TEST_P(PlayerRigReviveTest, AFatalHitLeavesThePlayerStandingWhereItWasAlsoAfterTheRevive) {
  // No level scene is loaded here, so the case supplies the level manager itself and gives it the
  // player before the hit, for the death and the revive to work on.
  GameObject* level = GameObject::Create("LevelManager");
  auto& manager = level->AddComponent<LevelManager>();
  manager.Player = player;
  Seconds(2.1);
  const float before = X();
  GameObject* ball = Ball({-1.2f, -3.2f});
  ball->GetComponent<engine::Rigidbody2D>()->SetMass(1.5f);
  // The ball's edge starts at -1.2 + 0.32 = -0.88 and the player's side is at -0.3. At 8 units a
  // second the gap of 0.58 takes about 0.07 s, so the six frames (0.1 s) are enough, and too short
  // for the ball to drop to the floor.
  ball->GetComponent<engine::Rigidbody2D>()->SetVelocity({8, 0});
  Frames(6);
  ASSERT_FALSE(Controller().enabled()) << "the ball struck";
  // With the ball gone, any later movement is the player's own drift, and nothing can strike it
  // again after the revive.
  GameObject::Destroy(ball);
  const float struck = X();
  EXPECT_NEAR(struck, before, 0.02f) << "a heavy figure hardly gives way";
  Seconds(GetParam());
  EXPECT_NEAR(X(), struck, 1e-3f) << "no drift while dying";
  // The offer is accepted by a direct call, without the dialog's button, so the moment depends on
  // the parameter alone. At 2.5 s the player has already been switched off and the revive has to
  // bring it back, which the next two checks cover.
  GameManager::Instance().ReviveObject->GetComponent<RevivePotion>()->Accept();
  ASSERT_TRUE(player->activeInHierarchy());
  ASSERT_TRUE(Controller().enabled());
  Seconds(1.5);
  EXPECT_FALSE(player->GetComponent<engine::Animator>()->IsInState("die")) << "the revived player stands up";
  EXPECT_NEAR(X(), struck, 1e-3f) << "no drift after the revive";
}

INSTANTIATE_TEST_SUITE_P(AcceptedAfterSeconds, PlayerRigReviveTest, ::testing::Values(1.5, 2.5));

}  // namespace

namespace {

class PlayerRigStrideTest : public PlayerRigTest {};

TEST_F(PlayerRigStrideTest, KeyboardWalkingShowsTheWalkCycleFacingTheWayItGoes) {
  auto* controller = player->GetComponent<PoolingPlayerController>();
  ASSERT_NE(controller, nullptr);
  Seconds(2.1);  // past the grace period; the rules' own parameters say idle for keyboard walking
  auto* animator = player->GetComponent<engine::Animator>();
  auto* sprite = player->GetComponent<engine::SpriteRenderer>();
  engine::Input::InjectKey(engine::Key::Left, true);
  Frames(10);
  // The parameter still says idle while the stride is showing, so the walk cycle for the keyboard
  // cannot depend on IsIdle.
  EXPECT_TRUE(animator->GetBool("IsIdle"));
  EXPECT_EQ(animator->currentStateName(), "strideLeft");
  EXPECT_TRUE(sprite->flipX());
  engine::Input::InjectKey(engine::Key::Left, false);
  // A few frames for the animator to leave the stride after the key is up.
  Frames(3);
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_TRUE(sprite->flipX()) << "standing keeps the facing";
}

}  // namespace
