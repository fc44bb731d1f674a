// The shot, spread fire, the shield switch, being hit, dying and the coin.
#include <gtest/gtest.h>

#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/GamePlayScripts/PoolingPlayerControllerFixture.h"

namespace playertest {
namespace {

using engine::Input;
using engine::Key;

// Count compares whole lines, so this must match the logged text exactly. The line reports fire
// input and not shots, which is why it can appear far more often than shots are made.
constexpr const char* kThrow = "Daily mission progress: throwfire 1";

// Adds the views of the shot that these tests need. Children 1 and 2 of the shot are its side
// pieces; asking both for "all shown" and for "any shown" catches a shot with just one of them.
class PlayerWeaponsTest : public PlayerTest {
 protected:
  static SoundManager& Sound() { return SoundManager::Instance(); }
  bool SidesShown() const {
    return Shot()->transform().GetChild(1)->gameObject().activeSelf() &&
           Shot()->transform().GetChild(2)->gameObject().activeSelf();
  }
  bool AnySideShown() const {
    return Shot()->transform().GetChild(1)->gameObject().activeSelf() ||
           Shot()->transform().GetChild(2)->gameObject().activeSelf();
  }
  // One Space press and the frame it lands in; returns whether a new shot started.
  bool PressSpace() {
    // Remembered because an active shot after the press proves nothing if it was already flying.
    // Callers that want another shot must end the flight first, or the result is false.
    const bool before = Shot()->activeSelf();
    Input::InjectKey(Key::Space, true);
    Frames(1);
    Input::InjectKey(Key::Space, false);
    return !before && Shot()->activeSelf();
  }
};

TEST_F(PlayerWeaponsTest, AShotStartsAtTheMuzzleUprightAtTheTemplateScale) {
  Controller().JSbuttonDown(1);
  Shot()->transform().SetLocalScale({0.2f, 3.5f, 1});  // grown by the previous flight
  Shot()->transform().SetRotation(30);
  // Walks a little first, so the muzzle is no longer where it was when the copy was made and a
  // stale start position would show.
  Frames(3);
  ASSERT_TRUE(PressSpace());
  const engine::Vec3 muzzle = Controller().guns[0]->position();
  EXPECT_NEAR(Shot()->transform().position().x, muzzle.x, 1e-5);
  EXPECT_NEAR(Shot()->transform().position().y, muzzle.y, 1e-5);
  EXPECT_FLOAT_EQ(Shot()->transform().rotation(), 0);
  EXPECT_EQ(Shot()->transform().localScale(), Controller().bullet->localScale());
  EXPECT_TRUE(Param("IsAttack"));
  EXPECT_FLOAT_EQ(Speed(), 0);
  EXPECT_EQ(Sound().effectClip(), "Attack");
  // The shot stops the walk until the next re-send.
  EXPECT_FLOAT_EQ(Controller().moveInput(), 0);
  const float x = X();
  // Two frames are far shorter than the half second between re-sends, so the held button cannot
  // restart the walk during the check.
  Frames(2);
  EXPECT_FLOAT_EQ(X(), x);
}

TEST_F(PlayerWeaponsTest, HoldingFireGivesOneShotPerFlightAndReportsEveryFrame) {
  // Enough points that the floor at zero cannot hide a shot: each one shows as exactly one point
  // less.
  Game().AddPoints(100);
  log.Clear();
  Controller().Fire(true);
  Frames(10);
  EXPECT_TRUE(Shot()->activeSelf());
  EXPECT_EQ(Game().Points(), 99);  // one shot for ten frames of holding
  EndFlight();
  Frames(1);
  EXPECT_TRUE(Shot()->activeSelf());  // the first frame after the flight ended
  EXPECT_EQ(Game().Points(), 98);
  Controller().Fire(false);
  Frames(3);
  EXPECT_EQ(Count(kThrow), 1 + 11 + 1);  // the press, every held frame, the release
  EXPECT_FALSE(Controller().fireHeld());
}

TEST_F(PlayerWeaponsTest, AShotCostsOnePointButNeverGoesBelowZero) {
  struct Case {
    int before, after;
  };
  for (const Case c : {Case{0, 0}, Case{7, 6}, Case{1, 0}}) {
    SCOPED_TRACE(c.before);
    Game().ResetGame();
    Game().AddPoints(c.before);
    // The shot of the previous round is still flying and would block this press.
    EndFlight();
    ASSERT_TRUE(PressSpace());
    EXPECT_EQ(Game().Points(), c.after);
  }
}

TEST_F(PlayerWeaponsTest, WKeyFiresTooAndAShotInFlightBlocksTheNext) {
  Input::InjectKey(Key::W, true);
  Frames(1);
  Input::InjectKey(Key::W, false);
  EXPECT_TRUE(Shot()->activeSelf());
  EXPECT_FALSE(PressSpace());
  EXPECT_EQ(CountObjects("Bullet"), 2);  // nothing is made per shot
}

// The counter stands at 1 after the switch, and each shot adds one. Shot 10 is fired at 10 and
// still has its side pieces; shot 11 is fired at 11 without them and brings the counter to 12,
// which ends the spread.
TEST_F(PlayerWeaponsTest, OneSpreadChargeGivesTenSpreadShotsThenSingle) {
  log.Clear();
  Controller().SpreadFireTurnOn(true);
  EXPECT_TRUE(log.ContainsDebug("1"));
  for (int shot = 1; shot <= 11; ++shot) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(PressSpace());
    EXPECT_EQ(SidesShown(), shot <= 10);
    EXPECT_EQ(AnySideShown(), shot <= 10);
    EndFlight();
  }
  EXPECT_EQ(Controller().spreadCount(), 12);
  EXPECT_TRUE(log.ContainsDebug("12"));
  EXPECT_FALSE(Controller().spreadOn());
  // The side pieces sit beside the head at their template scale.
  Controller().SpreadFireTurnOn(false);
  const engine::Transform& left = *Shot()->transform().GetChild(1);
  EXPECT_EQ(left.localPosition(), (engine::Vec3{-1.7f, 5, 0}));
  EXPECT_EQ(left.localScale(), Controller().bullet->GetChild(1)->localScale());
  EXPECT_EQ(Shot()->transform().GetChild(2)->localPosition(), (engine::Vec3{1.7f, 5, 0}));
}

// Switching the control on is itself a step. After 9 earlier switches the counter is 10 and the
// shot still spreads. After 10 it is 11: the spread counts as on, but the shot is single. After 11
// it reaches 12 and the spread is off at once.
TEST_F(PlayerWeaponsTest, SpreadSwitchedOnLateGivesFewOrNoSidePieces) {
  struct Case {
    int switchesBefore;  // every switch of the control counts a step
    bool firstShotSpread;
  };
  const Case cases[] = {{0, true}, {9, true}, {10, false}, {11, false}, {14, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchesBefore);
    player->SetActive(false);  // a new life: the counter starts again
    // No round ends its flight, so this activation must also leave a shot that is ready to fire,
    // or PressSpace would fail from the second round on.
    player->SetActive(true);
    for (int i = 0; i < c.switchesBefore; ++i) Controller().SpreadFireTurnOn(false);
    Controller().SpreadFireTurnOn(true);
    EXPECT_EQ(Controller().spreadOn(), c.switchesBefore + 1 < 12);
    ASSERT_TRUE(PressSpace());
    EXPECT_EQ(SidesShown(), c.firstShotSpread);
    EXPECT_EQ(AnySideShown(), c.firstShotSpread);
  }
}

// The mission line is logged in both directions, with 1 for switching on and -1 for switching off.
TEST_F(PlayerWeaponsTest, TheShieldControlShowsAndHidesTheBubbleAndCountsTheCharge) {
  log.Clear();
  Controller().ShieldTurnOn(true);
  EXPECT_TRUE(Controller().Shields_Object->activeSelf());
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: useshield 1"));
  Controller().ShieldTurnOn(false);
  EXPECT_FALSE(Controller().Shields_Object->activeSelf());
  EXPECT_TRUE(log.ContainsDebug("Daily mission progress: useshield -1"));
  // Each activation takes the bubble away.
  Controller().ShieldTurnOn(true);
  player->SetActive(false);
  player->SetActive(true);
  EXPECT_FALSE(Controller().Shields_Object->activeSelf());
}

TEST_F(PlayerWeaponsTest, AHitDuringTheGraceIsIgnored) {
  // With the single frame from SetUp this is about one second, well inside the two-second grace
  // period.
  Frames(60);  // one second in
  Touch(*Thing("Ball", "Ball"));
  Touch(*Thing("Knight", "Enemy"));
  EXPECT_TRUE(Controller().enabled());
  EXPECT_EQ(Controller().walkFactor(), 1);
  EXPECT_FALSE(Param("IsDie"));
  EXPECT_FALSE(log.ContainsDebug("Daily mission progress: gethit 1"));
}

// The hit takes effect at once on the controller, the animator and the effects, while the player
// object stays until the dying time is over. What follows then depends on the online and revived
// flags.
TEST_F(PlayerWeaponsTest, AHitKillsThePlayerTwoSecondsLater) {
  enum class End { LevelOrReviveOffer, LevelFailed, DuelOver };
  struct Case {
    const char* tag;
    bool online;
    bool revived;  // the striker goes too
    End end;
  };
  const Case cases[] = {{"Ball", false, false, End::LevelOrReviveOffer},
                        {"Enemy", false, true, End::LevelFailed},
                        {"Enemy2", true, false, End::DuelOver}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    ResetAll();
    // The test framework runs SetUp once per test, so after ResetAll each later case has to build
    // its own rig, and the flags below must be set after that.
    SetUp();
    Game().online = c.online;
    Game().isrevive = c.revived;
    PastGrace();
    GameObject* striker = Thing("Striker", c.tag);
    // The reference turns false when the object is destroyed, so it can be asked after the touch,
    // when the raw pointer may no longer be used.
    const engine::Ref<GameObject> strikerRef(striker);
    Touch(*striker);
    EXPECT_FALSE(Controller().enabled());
    EXPECT_TRUE(Param("IsDie"));
    EXPECT_FLOAT_EQ(Speed(), 0);
    EXPECT_EQ(player->GetComponent<engine::SpriteRenderer>()->color(), engine::Color::red());
    EXPECT_TRUE(log.ContainsDebug("Daily mission progress: gethit 1"));
    EXPECT_EQ(Sound().effectClip(), "_GetHit");
    engine::ParticleSystem& red = *ParticleController::Instance().Hit_A_Red;
    EXPECT_TRUE(ParticleController::IsPlaying(red));
    EXPECT_FLOAT_EQ(red.transform().position().x, X());
    // Destruction takes effect by the end of the frame, so the striker is looked at after one
    // frame has run.
    Frames(1);
    EXPECT_EQ(static_cast<bool>(strikerRef), !c.revived);
    // Together with the single frame above this stays just under two seconds; the further 0.3
    // passes it. The two checks enclose the moment of death.
    Seconds(1.8);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(Game().isgameended);
    Seconds(0.3);
    EXPECT_FALSE(player->activeSelf());
    switch (c.end) {
      case End::LevelOrReviveOffer:
        // Either the ended level or the open revive offer is accepted here.
        EXPECT_TRUE(Game().isgameended || Game().ReviveDialogOpen());
        break;
      case End::LevelFailed:
        EXPECT_TRUE(Game().isgameended);
        break;
      case End::DuelOver:
        EXPECT_FALSE(PlayServices::Instance().postedScores().empty());
        break;
    }
  }
}

// The isrevive flag is not set by hand here, so the revive itself has to bring about the striker's
// removal.
TEST_F(PlayerWeaponsTest, AfterAReviveTheStrikerIsDestroyedToo) {
  for (const char* tag : {"Ball", "Enemy", "Enemy2"}) {
    SCOPED_TRACE(tag);
    Level().RevivePlayer();
    PastGrace();
    GameObject* striker = Thing("Striker", tag);
    const engine::Ref<GameObject> ref(striker);
    Touch(*striker);
    Frames(1);
    EXPECT_FALSE(ref);
    // Lets the dying time run out, so the next round revives a player who is really gone.
    Seconds(2.1);
  }
}

TEST_F(PlayerWeaponsTest, OtherTagsDoNotHurt) {
  // Without this wait the grace period would ignore the touches and the tags would not be tested.
  PastGrace();
  Touch(*Thing("Floor", "Untagged"));
  Touch(*Thing("Shot", "Bullet"));
  Touch(*Thing("Wall", "Wall"));
  EXPECT_TRUE(Controller().enabled());
}

TEST_F(PlayerWeaponsTest, ACoinPaysAlsoAfterTheLevelEndedButIsSilentThen) {
  struct Case {
    bool ended;
    const char* sound;
  };
  for (const Case c : {Case{false, "_Coincollect"}, Case{true, "Attack"}}) {
    SCOPED_TRACE(c.ended);
    Game().ResetGame();
    Game().AddPoints(10);
    EndFlight();
    ASSERT_TRUE(PressSpace());  // leaves "Attack" on the effects source
    // Set after the shot, so the shot is fired in a running level in both rounds. With the level
    // ended, "Attack" still on the source shows that the coin played nothing.
    Game().isgameended = c.ended;
    // Compared as a difference, because the coins paid in the first round are still in the total
    // in the second.
    const int coins = DataController::Instance().GetUpgradeData(UpgradesData::E_coins);
    GameObject* coin = Thing("Coin", "Coin");
    log.Clear();
    Touch(*coin);
    // The 10 points less one for the shot leave 9, and the coin adds 15, which makes 24.
    EXPECT_EQ(Game().Points(), 9 + 15);
    EXPECT_EQ(DataController::Instance().GetUpgradeData(UpgradesData::E_coins), coins + 5);
    EXPECT_EQ(Sound().effectClip(), c.sound);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(log.ContainsDebug("Daily mission progress: CollectCoins 1"));
    EXPECT_TRUE(Controller().enabled());
  }
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

TEST_F(PlayerWeaponsTest, WhileTheTimeStandsStillNoFireInputActs) {
  Game().AddPoints(5);
  engine::Time::SetTimeScale(0);
  Controller().Fire(true);  // the fire button held down
  // Fire reports its press by itself, so the log is emptied after that call. Any report counted
  // below would then come from a frame that ran with the time stopped.
  log.Clear();
  EXPECT_FALSE(PressSpace());
  Input::InjectKey(Key::W, true);
  Frames(1);
  Input::InjectKey(Key::W, false);
  Frames(3);
  EXPECT_FALSE(Shot()->activeSelf());
  EXPECT_EQ(Game().Points(), 5);
  EXPECT_EQ(Count(kThrow), 0);
  engine::Time::SetTimeScale(1);
  // The button was never released, so the first running frame fires without a new press and takes
  // the points from 5 to 4.
  Frames(1);
  EXPECT_TRUE(Shot()->activeSelf()) << "the held button fires once the time runs";
  EXPECT_EQ(Game().Points(), 4);
}

}  // namespace
}  // namespace playertest
