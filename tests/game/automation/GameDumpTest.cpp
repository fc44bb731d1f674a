/*
 * Puts the game into known states, dumps it as JSON and checks which sections appear, in what
 * order and with what values. Dump() takes a snapshot of the managers and actors as they are at
 * that moment, so a test that changes the scene has to dump again. The JSON type keeps insertion
 * order, which makes the order of keys part of what is compared. Managers are left out while
 * unregistered, whereas the actor sections are there even in an empty scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Controllers/LevelManager.h"
#include "automation/GameDump.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"

namespace {

using nlohmann::ordered_json;

class GameDumpTest : public gametest::GameTest {
 protected:
  // DumpGameState adds to the object it is given, so each call starts with an empty one and no key
  // from an earlier dump can linger.
  static ordered_json Dump() {
    ordered_json out = ordered_json::object();
    DumpGameState(out);
    return out;
  }
  // Gives the keys in the order they were written; with a sorting JSON type the order checks below
  // would mean nothing.
  static std::vector<std::string> Keys(const ordered_json& o) {
    std::vector<std::string> keys;
    for (const auto& item : o.items()) keys.push_back(item.key());
    return keys;
  }
};

TEST_F(GameDumpTest, NothingIsDumpedForManagersThatAreNotRegistered) {
  // Without StartGame no manager has registered. The coin and the player are compared as whole
  // objects, so an inactive one may carry its active flag and nothing else, not even a position.
  const ordered_json out = Dump();
  EXPECT_EQ(Keys(out), (std::vector<std::string>{"balls", "enemies", "coin", "player"}));
  EXPECT_TRUE(out["balls"].empty());
  EXPECT_TRUE(out["enemies"].empty());
  EXPECT_EQ(out["coin"], (ordered_json{{"active", false}}));
  EXPECT_EQ(out["player"], (ordered_json{{"active", false}}));
}

TEST_F(GameDumpTest, EachRegisteredManagerAppearsUnderItsClassName) {
  StartGame();
  // The full list is compared before a level is set up, which also shows that LevelManager and
  // PoolingPlayerController are absent until then.
  EXPECT_EQ(Keys(Dump()),
            (std::vector<std::string>{"GameManager", "DataController", "SoundManager", "UIController",
                                      "InGameDialogModel", "DailyMission", "PlayServices", "Adsmnger",
                                      "balls", "enemies", "coin", "player"}));
  SetUpLevel(4);
  const ordered_json out = Dump();
  EXPECT_TRUE(out.contains("LevelManager"));
  EXPECT_TRUE(out.contains("PoolingPlayerController"));
}

TEST_F(GameDumpTest, TheGameManagerShowsItsWholeStateByItsOwnNames) {
  StartGame();
  SetUpLevel(4);
  // Copied out by value, because the object Dump() returns is gone at the end of this statement
  // and a reference into it would dangle.
  const ordered_json g = Dump()["GameManager"];
  // Names and order must match exactly, so adding, dropping or moving a field in the dump means
  // changing this list as well.
  EXPECT_EQ(Keys(g), (std::vector<std::string>{"ForceSpeed",
                                               "GroundForce",
                                               "PlayerMovementSpeed",
                                               "LocalTimer",
                                               "Points",
                                               "Score",
                                               "star",
                                               "Playersavedstar",
                                               "TimeMileStone",
                                               "Timing",
                                               "Star1Milestone",
                                               "Star2Milestone",
                                               "Star3Milestone",
                                               "ScoreMilestone",
                                               "Environementype",
                                               "World1Stars",
                                               "World2Stars",
                                               "LevelMessage",
                                               "CoinsAppear",
                                               "Paused",
                                               "doescoininstantiate",
                                               "_savedTimeScale",
                                               "TimeBasedLevels",
                                               "_leveltype",
                                               "_enemyType",
                                               "BallsStatus",
                                               "LevelId",
                                               "ReviveObject",
                                               "isrevive",
                                               "online",
                                               "isgameended"}));
  EXPECT_EQ(g["LevelId"], 4);
  // Enumerations are dumped by name and not as numbers, so these texts change if an enumerator is
  // renamed.
  EXPECT_EQ(g["_leveltype"], "TimeBase");
  EXPECT_EQ(g["_enemyType"], "NoEnemy");
  EXPECT_EQ(g["Environementype"], "Town");
  EXPECT_EQ(g["LocalTimer"], 45);
  EXPECT_EQ(g["TimeBasedLevels"], true);
  EXPECT_EQ(g["Star1Milestone"], 2750);
  EXPECT_EQ(g["BallsStatus"], "Xl");
  EXPECT_EQ(g["ForceSpeed"], 70.0);
}

TEST_F(GameDumpTest, TheOtherManagersShowWhatTheGameReadsOfThem) {
  // Stored before the game starts, so that the data controller finds the 120 coins when it comes
  // up.
  engine::PlayerPrefs::SetInt("Coins", 120);
  StartGame();
  SetUpLevel(1);
  const ordered_json out = Dump();
  // Compared as a whole object: a further field in this section would fail the test, unlike the
  // sections below, where single fields are picked out.
  EXPECT_EQ(out["DataController"], (ordered_json{{"Coins", 120}, {"spreadFire", 0}, {"Shield", 0}}));
  EXPECT_EQ(out["SoundManager"]["music"], "GamePlaySound");
  EXPECT_EQ(out["SoundManager"]["musicPlaying"], true);
  EXPECT_EQ(out["SoundManager"]["lastEffect"], "");
  EXPECT_EQ(out["UIController"]["_CT"], "TouchToMove");
  EXPECT_EQ(out["PoolingPlayerController"]["Controller"], false);
}

TEST_F(GameDumpTest, TheLevelsActorsAreListedFromItsHolders) {
  StartGame();
  SetUpLevel(8);  // M, Xl, M and two enemies of the first kind
  Frames(1);
  const ordered_json out = Dump();
  // The sizes are asserted and not just expected, because the lines after them index into the
  // lists and must not run past a shorter one.
  ASSERT_EQ(out["balls"].size(), 3u);
  EXPECT_EQ(out["balls"][0]["size"], "M");
  EXPECT_EQ(out["balls"][1]["size"], "Xl");
  EXPECT_TRUE(out["balls"][0]["x"].is_number());
  EXPECT_TRUE(out["balls"][0]["y"].is_number());
  ASSERT_EQ(out["enemies"].size(), 2u);
  EXPECT_EQ(out["enemies"][0]["type"], "EnemyType1");
  EXPECT_EQ(out["enemies"][0]["health"], 3);
  EXPECT_EQ(out["enemies"][0]["alive"], true);
  EXPECT_EQ(out["coin"]["active"], false);
  EXPECT_EQ(out["player"]["active"], true);
  // The player starts in the middle; the tolerance allows for the one frame already played.
  EXPECT_NEAR(out["player"]["x"].get<double>(), 0.0, 0.01);
}

TEST_F(GameDumpTest, OnlyTheActorsStillInPlayAreListed) {
  StartGame();
  SetUpLevel(8);  // M, Xl, M and two enemies of the first kind
  Frames(1);
  LevelManager& level = LevelManager::Instance();
  engine::GameObject& removed = level.EnemyHandler->transform().GetChild(0)->gameObject();
  engine::GameObject& standing = level.EnemyHandler->transform().GetChild(1)->gameObject();
  removed.SetActive(false);  // as a dead enemy's removal leaves it
  // Destruction waits for the end of the frame and no frame runs before the dump, so this ball is
  // still in its holder. The dump has to leave it out by itself. It is the middle one, the Xl, so
  // M and M remain.
  engine::GameObject::Destroy(&level.BallHandler->transform().GetChild(1)->gameObject());
  ordered_json out = Dump();
  ASSERT_EQ(out["enemies"].size(), 1u);
  // Both enemies are of the same type, so only the position can show that the one listed is the
  // second child and not the one switched off.
  EXPECT_NEAR(out["enemies"][0]["x"].get<double>(), standing.transform().position().x, 1e-3);
  ASSERT_EQ(out["balls"].size(), 2u) << "a ball on its way out of the scene is not in play";
  EXPECT_EQ(out["balls"][0]["size"], "M");
  EXPECT_EQ(out["balls"][1]["size"], "M");

  // Once the level has ended its actors are switched off: none is in play any more.
  level.DisableObjectOnComplete();
  out = Dump();
  EXPECT_TRUE(out["enemies"].empty());
  EXPECT_TRUE(out["balls"].empty());
}

}  // namespace
