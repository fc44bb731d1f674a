/*
 * Builds a JSON picture of the running game for the automation dump. DumpGameState goes from
 * manager to manager and adds an object for those that are initialized, so a missing key means
 * that manager does not exist at the moment. DumpActors comes last and reads the level through
 * LevelManager's holders; its four keys are written whether or not a level is loaded. The JSON
 * type keeps insertion order, so the order of the statements is the order of the keys in the
 * output.
 */
#include "automation/GameDump.h"

#include <cmath>
#include <string>

#include "DailyMission.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/EnemyManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/GamePlayScripts/splitball.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "Scripts/Utils/Adsmnger.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/GameObject.h"

using nlohmann::ordered_json;

namespace {

// Being a template, this serves each enumeration that has a ToString overload, and the std::string
// it returns is a copy the JSON can own.
std::string Name(auto value) {
  return std::string(ToString(value));
}

// An empty reference reads as inactive, so callers can pass optional objects without testing them
// first.
bool ActiveInHierarchy(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Rounded to a millimetre: positions change every frame, their last digits say nothing.
double Rounded(float v) {
  // The value is widened before scaling so that the result is the double nearest to three decimals
  // and prints briefly: 1.23456f becomes 1234.56, rounds to 1235 and gives 1.235. Done in float,
  // the widening to JSON's double would bring back stray digits.
  return std::round(static_cast<double>(v) * 1000) / 1000;
}

// In play: shown (its holder too) and not on its way out of the scene. A removed enemy, a spent
// ball and everything left in a holder that the level's end switched off are not.
bool InPlay(const engine::GameObject& actor) {
  return actor.activeInHierarchy() && !actor.destroyPending();
}

// The position is written even when `active` is false, so a switched-off coin or player still
// shows x and y. An entry with "active" alone means that DumpActors had no object to read.
ordered_json Place(const engine::Transform& t, bool active) {
  const engine::Vec3 p = t.position();
  return {{"active", active}, {"x", Rounded(p.x)}, {"y", Rounded(p.y)}};
}

// The level's actors, from LevelManager's holders: each ball and enemy in play (a dead enemy stands
// until it is removed, with alive false), the coin and the player. Empty lists and inactive entries while no
// level is loaded.
void DumpActors(ordered_json& out) {
  // Created as arrays on purpose: a default-constructed JSON value is null, and a level without
  // balls would then print null instead of an empty list.
  ordered_json balls = ordered_json::array(), enemies = ordered_json::array();
  ordered_json coin = {{"active", false}}, player = {{"active", false}};
  if (LevelManager::IsInitialized()) {
    const LevelManager& level = LevelManager::Instance();
    if (level.BallHandler) {
      for (const engine::Transform* t : level.BallHandler->transform().children()) {
        const engine::GameObject& ball = t->gameObject();
        const splitball* b = ball.GetComponent<splitball>();
        // A child without the splitball component is passed over, so the holder may contain other
        // objects without upsetting the list.
        if (!b || !InPlay(ball)) continue;
        const engine::Vec3 p = t->position();
        // Each inner pair starts with a string, which makes nlohmann::json read the braces as one
        // object with three keys and not as a list of lists.
        balls.push_back({{"size", Name(b->BallType)}, {"x", Rounded(p.x)}, {"y", Rounded(p.y)}});
      }
    }
    if (level.EnemyHandler) {
      for (const engine::Transform* t : level.EnemyHandler->transform().children()) {
        const EnemyManager* e = t->gameObject().GetComponent<EnemyManager>();
        if (!e || !InPlay(t->gameObject())) continue;
        const engine::Vec3 p = t->position();
        enemies.push_back({{"type", Name(e->_EnemyType)},
                           {"health", e->EnemyHealth()},
                           {"x", Rounded(p.x)},
                           {"y", Rounded(p.y)},
                           {"alive", !e->dead()}});
      }
    }
    // The coin is held as a transform and the player as a game object, hence the two ways of
    // asking. Place replaces the whole default entry; only activity is looked at here, not a
    // pending removal as InPlay does for balls and enemies.
    if (level.coin) coin = Place(*level.coin, level.coin->gameObject().activeInHierarchy());
    if (level.Player) player = Place(level.Player->transform(), level.Player->activeInHierarchy());
  }
  // Kept outside the LevelManager check so that all four keys exist even without a level.
  out["balls"] = std::move(balls);
  out["enemies"] = std::move(enemies);
  out["coin"] = std::move(coin);
  out["player"] = std::move(player);
}

}  // namespace

// Friend of GameManager: the dump also shows its private saved time scale.
struct ManagerDump {
  // The keys are plain strings that repeat the accessor names, so renaming an accessor does not
  // rename its key; whoever reads the dump depends on the strings.
  static ordered_json Of(const GameManager& g) {
    ordered_json o;
    o["ForceSpeed"] = g.ForceSpeed();
    o["GroundForce"] = g.GroundForce();
    o["PlayerMovementSpeed"] = g.PlayerMovementSpeed();
    o["LocalTimer"] = g.LocalTimer();
    o["Points"] = g.Points();
    o["Score"] = g.Score();
    o["star"] = g.star();
    o["Playersavedstar"] = g.Playersavedstar();
    o["TimeMileStone"] = g.TimeMileStone();
    o["Timing"] = g.Timing();
    o["Star1Milestone"] = g.Star1Milestone();
    o["Star2Milestone"] = g.Star2Milestone();
    o["Star3Milestone"] = g.Star3Milestone();
    o["ScoreMilestone"] = g.ScoreMilestone();
    o["Environementype"] = Name(g.Environementype());
    o["World1Stars"] = g.World1Stars();
    o["World2Stars"] = g.World2Stars();
    o["LevelMessage"] = g.LevelMessage();
    o["CoinsAppear"] = g.CoinsAppear();
    o["Paused"] = g.Paused();
    o["doescoininstantiate"] = g.doescoininstantiate();
    o["_savedTimeScale"] = g._savedTimeScale;
    o["TimeBasedLevels"] = g.TimeBasedLevels();
    o["_leveltype"] = Name(g._leveltype());
    o["_enemyType"] = Name(g._enemyType());
    o["BallsStatus"] = g.BallsStatus();
    o["LevelId"] = g.LevelId;
    // An object has no useful JSON form, so only whether it is showing is reported; an unset
    // reference gives false.
    o["ReviveObject"] = ActiveInHierarchy(g.ReviveObject);
    o["isrevive"] = g.isrevive;
    o["online"] = g.online;
    o["isgameended"] = g.isgameended;
    return o;
  }
};

// `out` must be an object or null (which turns into an object on the first insertion):
// nlohmann::json throws when a string key is used on any other kind of value.
void DumpGameState(ordered_json& out) {
  if (GameManager::IsInitialized()) out["GameManager"] = ManagerDump::Of(GameManager::Instance());
  if (DataController::IsInitialized()) {
    const DataController& d = DataController::Instance();
    out["DataController"] = {{"Coins", d.Coins}, {"spreadFire", d.spreadFire}, {"Shield", d.Shield}};
  }
  if (SoundManager::IsInitialized()) {
    const SoundManager& s = SoundManager::Instance();
    out["SoundManager"] = {{"music", s.musicClip()},
                           {"musicPlaying", s.musicPlaying()},
                           {"musicVolume", s.musicVolume()},
                           {"lastEffect", s.effectClip()},
                           {"effectVolume", s.effectVolume()}};
  }
  if (UIController::IsInitialized()) {
    const UIController& u = UIController::Instance();
    out["UIController"] = {
        {"_CT", std::string(ToString(u._CT))}, {"_isMusic", u._isMusic}, {"_isSound", u._isSound}};
  }
  if (InGameDialogModel::IsInitialized()) {
    const InGameDialogModel& i = InGameDialogModel::Instance();
    out["InGameDialogModel"] = {{"IsLevelcomplete", i.IsLevelcomplete},
                                {"FinalScore", i.finalScore()},
                                {"pointsanim", i.countUp()},
                                {"active", i.gameObject().activeInHierarchy()}};
  }
  if (DailyMission::IsInitialized()) {
    const DailyMission& m = DailyMission::Instance();
    out["DailyMission"] = {{"SlotID", m.SlotID},       {"Progress", m.Progress},
                           {"SlotGoal1", m.SlotGoal1}, {"SlotGoal2", m.SlotGoal2},
                           {"SlotGoal3", m.SlotGoal3}, {"TimerText", m.TimerText}};
  }
  if (PlayServices::IsInitialized()) {
    // With PlayServices present but nothing posted, "postedScores" is an empty list and not a
    // missing key.
    ordered_json posted = ordered_json::array();
    for (const auto& p : PlayServices::Instance().postedScores()) {
      posted.push_back({{"score", p.score}, {"leaderboard", p.leaderboard}});
    }
    out["PlayServices"] = {{"postedScores", std::move(posted)}};
  }
  // Called without an IsInitialized check here and given the whole document, so the choice of keys
  // is made inside it.
  DumpAdverts(out);
  if (LevelManager::IsInitialized()) {
    // This is the manager's stored count, while "balls" is gathered afresh from the holder and
    // leaves out those not in play; they are two separate readings.
    out["LevelManager"] = {{"BallChildCount", LevelManager::Instance().BallChildCount}};
  }
  if (PoolingPlayerController::IsInitialized()) {
    out["PoolingPlayerController"] = {
        {"Controller", ActiveInHierarchy(PoolingPlayerController::Instance().Controller)}};
  }
  DumpActors(out);
}
