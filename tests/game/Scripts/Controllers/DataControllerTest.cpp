/*
 * Runs the data controller against the preference store, mostly one in memory, and checks what
 * each start, save and reload leaves there. A start loads the progress under LevelData, mends it
 * to exactly one record for each of levels 1 to 30 in order, and saves the result with the Update1
 * marker. Data_Set then changes one record and saves, Get_Data reloads from the stored text, and
 * AddUpgradeData changes the three counters. Restarts are played by ending the run and starting
 * another on the same store, so order matters: stored values must be in place before StartRun.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "Scripts/Controllers/Constants.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class DataControllerTest : public gametest::GameTest {
 protected:
  // One run of the app as far as the store is concerned: the menu's coin label and the controller.
  static DataController& StartRun() {
    // The menu object comes first because AddUpgradeData redraws the coin label through
    // UIController.
    GameObject* menu = GameObject::Create("UIController");
    UIController& ui = menu->AddComponent<UIController>();
    ui.CoinsTxt = &GameObject::Create("CoinsTxt", &menu->transform())->AddComponent<engine::Text>("x0");
    // Adding the component already does the loading and mending, so tests can inspect the store
    // without stepping a frame.
    return GameObject::Create("DataController")->AddComponent<DataController>();
  }
  // Quits the run; the store stays as the run left it.
  static void EndRun() { engine::ResetEngine(); }

  // Edits one field of one stored record to `number`, as a hand or an older writer left it.
  static void StoreWithNumber(int level, const std::string& key, const std::string& number) {
    // Levels 1 to 6 are completed with one star each, which gives the tests progress that could be
    // lost.
    StoreProgress([](PlayerData& r) {
      r.SetUnlocked(r.LevelID() <= 6);
      r.SetStars(r.LevelID() <= 6 ? 1 : 0);
    });
    std::string text = PlayerPrefs::GetString("LevelData");
    // The comma belongs to the search text: without it level 3 would also match level 30.
    const std::string record = "\"_levelId\":" + std::to_string(level) + ",";
    // The search starts at the record's id, so it reaches only keys written after _levelId. The 3
    // skips the two quotes and the colon around the key.
    const size_t field = text.find("\"" + key + "\":", text.find(record)) + key.size() + 3;
    text.replace(field, text.find_first_of(",}", field) - field, number);
    PlayerPrefs::SetString("LevelData", text);
  }
  static int RecordsOf(int level, const GameData& data) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& r : data._data) n += r->LevelID() == level;
    return n;
  }
};

TEST_F(DataControllerTest, FirstStartStoresThirtyFreshRecordsAndTheMarker) {
  DataController& data = StartRun();
  EXPECT_EQ(PlayerPrefs::GetString("Update1"), "UpdatePlayerPref");
  const std::string text = StoredText();
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with these records.
  EXPECT_EQ(
      text.rfind(
          R"({"_data":[{"_name":"Level1","_levelId":1,"_stars":0,"_score":0,"_time":0.0,"_unlocked":false},)"
          R"({"_name":"Level2",)",
          0),
      0u)
      << text;
  const GameData stored = StoredProgress();
  ASSERT_EQ(stored._data.size(), 30u);
  for (std::size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(stored._data[i]->LevelID(), static_cast<int>(i) + 1);
    EXPECT_EQ(stored._data[i]->Name(), "Level" + std::to_string(i + 1));
  }
  EXPECT_EQ(data.Player_data._data.size(), 30u);
  // Everything reached the disk: the enable step's save also wrote the marker.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

TEST_F(DataControllerTest, LaterStartsKeepExactlyTheStoredRecords) {
  // The arguments are level, time, score, completed flag and stars.
  StartRun().Data_Set(3, 0, 1800, true, 2);
  EndRun();
  DataController& data = StartRun();
  ASSERT_EQ(data.Player_data._data.size(), 30u);
  EXPECT_EQ(StoredProgress()._data.size(), 30u);
  // Level n sits at index n - 1, so level 3 is at index 2.
  EXPECT_EQ(data.Player_data._data[2]->Stars(), 2);
  EXPECT_EQ(data.Player_data._data[2]->Score(), 1800);
}

TEST_F(DataControllerTest, TheUpgradeOfAStoreWithoutTheMarkerAddsNoSecondRecord) {
  StoreProgress([](PlayerData& r) {
    r.SetStars(r.LevelID() == 5 ? 1 : 0);
    r.SetUnlocked(r.LevelID() <= 5);
  });
  // Only the marker goes, so the next start takes the upgrade path with real progress in the
  // store.
  PlayerPrefs::DeleteKey("Update1");
  DataController& data = StartRun();
  EXPECT_EQ(PlayerPrefs::GetString("Update1"), "UpdatePlayerPref");
  GameData stored = StoredProgress();
  ASSERT_EQ(stored._data.size(), 30u);
  EXPECT_EQ(RecordsOf(5, stored), 1);
  EXPECT_EQ(stored._data[4]->Stars(), 1);
  EXPECT_TRUE(stored._data[4]->Unlocked());
  EXPECT_FALSE(stored._data[5]->Unlocked());

  // A completion saved after the upgrade must be what the next run finds; a second record for
  // level 6 could hide it.
  data.Data_Set(6, 0, 1800, true, 2);
  EndRun();
  StartRun();
  stored = StoredProgress();
  ASSERT_EQ(stored._data.size(), 30u);
  EXPECT_TRUE(stored._data[5]->Unlocked());
}

// What an earlier version's upgrade left: the stored records, then 30 fresh ones after them.
TEST_F(DataControllerTest, DuplicateRecordsFoldIntoTheMoreAdvancedOne) {
  for (const bool completedFirst : {true, false}) {
    SCOPED_TRACE(completedFirst);
    // SetUp runs once per test, not per pass, so each pass has to clear the store itself.
    ResetAll();
    GameData data;
    data._data = FreshPlayerRecords();
    PlayerDataList second = FreshPlayerRecords();
    data._data.insert(data._data.end(), second.begin(), second.end());
    // Index 2 is level 3 in the first set and index 32 = 30 + 2 is level 3 in the second. Trying
    // both shows that progress decides which record wins, not position.
    PlayerData& completed = *data._data[completedFirst ? 2 : 32];
    completed.SetUnlocked(true);
    completed.SetStars(3);
    completed.SetScore(1500);
    PlayerPrefs::SetString("LevelData", GameDataToJson(data));
    PlayerPrefs::SetString("Update1", "UpdatePlayerPref");

    StartRun();
    const GameData stored = StoredProgress();
    ASSERT_EQ(stored._data.size(), 30u);
    EXPECT_TRUE(stored._data[2]->Unlocked());
    EXPECT_EQ(stored._data[2]->Stars(), 3);
    EXPECT_EQ(stored._data[2]->Score(), 1500);
    // Level 4 is still fresh, so folding has not spread progress to the next level.
    EXPECT_FALSE(stored._data[3]->Unlocked());
  }
}

// Readable progress that lacks records: the missing levels get fresh ones, in level order, the
// stored ones stay as they were, and a completion of any level is saved.
TEST_F(DataControllerTest, MissingRecordsAreAddedFreshAroundTheStoredOnes) {
  const std::string level2 =
      R"({"_name":"Level2","_levelId":2,"_stars":2,"_score":900,"_time":0.0,"_unlocked":true})";
  const std::string level30 =
      R"({"_name":"Level30","_levelId":30,"_stars":1,"_score":70,"_time":3.5,"_unlocked":true})";
  // Id 31 is just past the last level, so this record must be dropped: the list below still has
  // exactly 30 entries.
  const std::string stranger =
      R"({"_name":"Level0","_levelId":31,"_stars":3,"_score":1,"_time":0.0,"_unlocked":true})";
  // The cases are an empty list, one record, two in the wrong order, and one with an id that
  // belongs to no level.
  const std::string cases[] = {
      R"({"_data":[]})",
      "{\"_data\":[" + level2 + "]}",
      "{\"_data\":[" + level30 + "," + level2 + "]}",
      "{\"_data\":[" + stranger + "," + level2 + "]}",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    ResetAll();
    PlayerPrefs::SetString("LevelData", text);
    PlayerPrefs::SetString("Update1", "UpdatePlayerPref");
    DataController& data = StartRun();
    GameData stored = StoredProgress();
    ASSERT_EQ(stored._data.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(stored._data[i]->LevelID(), static_cast<int>(i) + 1);
    const bool hasLevel2 = text.find("Level2") != std::string::npos;
    EXPECT_EQ(stored._data[1]->Unlocked(), hasLevel2);
    EXPECT_EQ(stored._data[1]->Score(), hasLevel2 ? 900 : 0);
    EXPECT_EQ(stored._data[29]->Time(), text.find("Level30") != std::string::npos ? 3.5f : 0.0f);

    // Level 1 is absent from all four texts, so this completion has to land on a record that the
    // start added.
    data.Data_Set(1, 0, 1250, true, 2);
    stored = StoredProgress();
    EXPECT_TRUE(stored._data[0]->Unlocked());
    EXPECT_EQ(stored._data[0]->Stars(), 2);
    EXPECT_EQ(RecordsOf(1, stored), 1);
  }
}

TEST_F(DataControllerTest, DataSetChangesOnlyThatLevelAndSaves) {
  DataController& data = StartRun();
  data.Data_Set(5, 12, 1800, true, 2);
  const GameData stored = StoredProgress();
  // Checks every field of all thirty records, so a write to a neighbouring level would show as
  // well.
  for (const auto& r : stored._data) {
    SCOPED_TRACE(r->Name());
    const bool five = r->LevelID() == 5;
    EXPECT_EQ(r->Name(), "Level" + std::to_string(r->LevelID()));
    EXPECT_EQ(r->Stars(), five ? 2 : 0);
    EXPECT_EQ(r->Score(), five ? 1800 : 0);
    EXPECT_EQ(r->Time(), five ? 12.0f : 0.0f);
    EXPECT_EQ(r->Unlocked(), five);
  }
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
}

TEST_F(DataControllerTest, DataSetForAnUnknownLevelStillSaves) {
  DataController& data = StartRun();
  data.Player_data._data[0]->SetScore(77);  // an in-memory change nobody saved yet
  // No record has id 99, so nothing is changed or added, but the whole list is still written and
  // takes the 77 with it.
  data.Data_Set(99, 1, 1, true, 1);
  EXPECT_EQ(StoredProgress()._data[0]->Score(), 77);
  EXPECT_EQ(RecordsOf(99, StoredProgress()), 0);
}

TEST_F(DataControllerTest, GetDataReloadsAndHandsOutTheSameRecords) {
  DataController& data = StartRun();
  data.Player_data._data[1]->SetStars(3);  // not saved: a reload discards it
  const PlayerDataList list = data.Get_Data();
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list[1]->Stars(), 0);
  // These are pointer comparisons: the list shares its records with the controller, which is why a
  // later Data_Set shows through it.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], data.Player_data._data[i]);
  data.Data_Set(2, 0, 100, true, 1);
  EXPECT_EQ(list[1]->Stars(), 1);  // the list holds the store's own records
}

TEST_F(DataControllerTest, ReloadsParseTheStoredTextOncePerChangeAndStillDiscardUnsavedChanges) {
  DataController& data = StartRun();
  data.Get_Data();
  // The count so far is the baseline, so the checks below do not depend on how often the start
  // itself parsed.
  const std::size_t parsed = data.TimesParsed();
  for (int button = 0; button < 31; ++button) data.Get_Data();  // a level screen opening
  EXPECT_EQ(data.TimesParsed(), parsed);

  // Holding this list keeps the old records alive, so a new record cannot reuse an old address and
  // upset the pointer comparison below.
  const PlayerDataList before = data.Get_Data();
  before[4]->SetStars(3);  // not saved
  const PlayerDataList after = data.Get_Data();
  EXPECT_EQ(after[4]->Stars(), 0) << "a reload still discards what was not saved";
  EXPECT_NE(after[4], before[4]) << "new record objects at every reload";
  EXPECT_EQ(data.TimesParsed(), parsed);

  data.Data_Set(5, 12, 1800, true, 2);
  // Data_Set changed the stored text, so this reload has to parse it, exactly once.
  EXPECT_EQ(data.Get_Data()[4]->Score(), 1800);
  EXPECT_EQ(data.TimesParsed(), parsed + 1) << "a saved change is read once";

  // Text changed behind the controller's back (another writer, a hand in sqlite3) is read too.
  std::string text = PlayerPrefs::GetString("LevelData");
  // 13 is the length of "_score":1800 with its quotes, so just that field is replaced.
  text.replace(text.find("\"_score\":1800"), 13, "\"_score\":1801");
  PlayerPrefs::SetString("LevelData", text);
  EXPECT_EQ(data.Get_Data()[4]->Score(), 1801);
  data.Get_Data();
  // One parse for the Data_Set and one for the edit by hand; the repeated call adds none.
  EXPECT_EQ(data.TimesParsed(), parsed + 2);
}

TEST_F(DataControllerTest, CountersReadTheirOwnKeys) {
  DataController& data = StartRun();
  EXPECT_EQ(data.GetUpgradeData(UpgradesData::E_coins), 0);  // missing counters read as 0
  PlayerPrefs::SetInt("Coins", 120);
  PlayerPrefs::SetInt("SpreadFire", 4);
  // A decoy: the fire counter lives under SpreadFire, so 99 must not be returned.
  PlayerPrefs::SetInt("Fire", 99);
  PlayerPrefs::SetInt("Shields", 2);
  EXPECT_EQ(data.GetUpgradeData(UpgradesData::E_coins), 120);
  EXPECT_EQ(data.GetUpgradeData(UpgradesData::E_fire), 4);
  EXPECT_EQ(data.GetUpgradeData(UpgradesData::E_Shield), 2);
  // A value outside the three kinds gives the last value read.
  EXPECT_EQ(data.GetUpgradeData(static_cast<UpgradesData>(7)), 2);
}

TEST_F(DataControllerTest, EnablingCopiesTheCounters) {
  // The counters are stored before the run starts, because the controller's fields are filled when
  // it is enabled.
  PlayerPrefs::SetInt("Coins", 40);
  PlayerPrefs::SetInt("SpreadFire", 3);
  PlayerPrefs::SetInt("Shields", 1);
  const DataController& data = StartRun();
  EXPECT_EQ(data.Coins, 40);
  EXPECT_EQ(data.spreadFire, 3);
  EXPECT_EQ(data.Shield, 1);
}

TEST_F(DataControllerTest, AddingUpgradesWritesLogsRedrawsAndFlushes) {
  PlayerPrefs::SetInt("Coins", 120);
  PlayerPrefs::SetInt("Shields", 1);
  PlayerPrefs::SetInt("SpreadFire", 0);
  DataController& data = StartRun();
  engine::Log::Capture log;
  // The arguments are coins, shields and spread fire: 120 - 50 = 70, 1 + 2 = 3 and 0 + 0 = 0, the
  // same order as in the log line.
  data.AddUpgradeData(-50, 2, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 70);
  EXPECT_EQ(PlayerPrefs::GetInt("Shields"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("SpreadFire"), 0);
  EXPECT_TRUE(log.ContainsDebug("70 3 0"));
  EXPECT_EQ(UIController::Instance().CoinsTxt->text(), "x70");
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
  // No range test here: callers check before they spend.
  data.AddUpgradeData(-100, 0, -1);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), -30);
  EXPECT_EQ(PlayerPrefs::GetInt("SpreadFire"), -1);
}

TEST_F(DataControllerTest, CountersStopAtTheIntegerLimits) {
  struct Case {
    int stored;
    int added;
    int after;
  };
  // 2147483645 + 5 would be 3 past the largest int, so the sum stops there instead of wrapping to
  // a negative balance. The third case does the same at the lower end, and the last shows that
  // ordinary sums are untouched.
  const Case cases[] = {{2147483645, 5, 2147483647},
                        {2147483647, 20, 2147483647},
                        {-2147483640, -50, -2147483648},
                        {120, -50, 70}};
  DataController& data = StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The values are stored after the start, so the sums must begin from the store and not from
    // the copies taken on enabling.
    for (const char* key : {"Coins", "Shields", "SpreadFire"}) PlayerPrefs::SetInt(key, c.stored);
    data.AddUpgradeData(c.added, c.added, c.added);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("Shields"), c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("SpreadFire"), c.after);
  }
}

TEST_F(DataControllerTest, AWholeRealKeepsAllProgress) {
  // 2.0 is a real number in form but whole in value, so it reads as 2 stars and counts as no
  // damage.
  StoreWithNumber(3, "_stars", "2.0");
  engine::Log::Capture log;
  StartRun();
  const GameData stored = StoredProgress();
  EXPECT_EQ(stored._data[2]->Stars(), 2);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(stored._data[i]->Unlocked()) << i;
  EXPECT_FALSE(PlayerPrefs::HasKey("LevelData.damaged"));
  EXPECT_FALSE(LogHas(log, "could not be read"));
}

TEST_F(DataControllerTest, ARecordThatCannotBeReadStartsFreshForThatLevelAlone) {
  // Half a star cannot be read, which makes the record for level 4 alone unreadable.
  StoreWithNumber(4, "_stars", "2.5");
  // Taken before the start, because the start replaces LevelData with the mended records.
  const std::string text = PlayerPrefs::GetString("LevelData");
  engine::Log::Capture log;
  StartRun();
  const GameData stored = StoredProgress();
  ASSERT_EQ(stored._data.size(), 30u);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    // Index 3 is level 4: it is fresh again, while the other five keep their completion and star.
    EXPECT_EQ(stored._data[i]->Unlocked(), i != 3);
    EXPECT_EQ(stored._data[i]->Stars(), i != 3 ? 1 : 0);
  }
  EXPECT_EQ(PlayerPrefs::GetString("LevelData.damaged"), text);
  EXPECT_TRUE(log.Contains(
      "The saved progress under LevelData held 1 record that could not be read; the text is kept under "
      "LevelData.damaged and only those levels start again from fresh records"));
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
  EndRun();
  engine::Log::Capture secondRun;
  StartRun();
  EXPECT_FALSE(LogHas(secondRun, "could not be read")) << "the mended records were saved";
}

// What the game saves, it reads back: the limits of every field survive a restart untouched.
TEST_F(DataControllerTest, ExtremeValuesSurviveARestart) {
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  DataController& data = StartRun();
  data.Data_Set(1, kFloatMax, std::numeric_limits<int>::max(), true, 3);
  data.Data_Set(2, -kFloatMax, std::numeric_limits<int>::min(), true, 0);
  // The smallest positive float would turn into zero if the writer dropped digits.
  data.Data_Set(3, std::numeric_limits<float>::denorm_min(), 1, false, 1);
  EndRun();
  // A new controller has nothing but the saved text, so the values below have been written and
  // parsed.
  const DataController& again = StartRun();
  EXPECT_FALSE(PlayerPrefs::HasKey("LevelData.damaged"));
  const PlayerDataList& r = again.Player_data._data;
  EXPECT_EQ(r[0]->Time(), kFloatMax);
  EXPECT_EQ(r[0]->Score(), std::numeric_limits<int>::max());
  EXPECT_EQ(r[1]->Time(), -kFloatMax);
  EXPECT_EQ(r[1]->Score(), std::numeric_limits<int>::min());
  EXPECT_EQ(r[2]->Time(), std::numeric_limits<float>::denorm_min());
  EXPECT_TRUE(r[1]->Unlocked());
}

TEST_F(DataControllerTest, DamagedProgressIsKeptAsideAndStartsAfresh) {
  // Text cut off midway, a record list of the wrong type, and a list at the top level. None holds
  // a record list to save from, so all levels start afresh.
  const std::string cases[] = {"{\"_data\":[{\"_name\":", "{\"_data\":5}", "[1,2,3]"};
  for (const std::string& damaged : cases) {
    SCOPED_TRACE(damaged);
    ResetAll();
    // Stores the marker along with good progress, so that after the next line the progress text is
    // the only thing wrong.
    StoreProgress();
    PlayerPrefs::SetString("LevelData", damaged);
    engine::Log::Capture log;
    DataController& data = StartRun();
    EXPECT_EQ(PlayerPrefs::GetString("LevelData.damaged"), damaged);
    EXPECT_TRUE(log.Contains(
        "The saved progress under LevelData could not be read; it is kept under LevelData.damaged and "
        "progress starts again from fresh records"));
    EXPECT_EQ(StoredProgress()._data.size(), 30u);
    EXPECT_EQ(data.Player_data._data.size(), 30u);
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
  }
}

// The store behind a real file: what Data_Set and AddUpgradeData write survives a crash.
TEST_F(DataControllerTest, WritesReachTheDiskAtOnce) {
  // mkdtemp fills in the six X in place, so it needs a writable buffer, and the same string then
  // holds the real directory name.
  std::string pattern = (std::filesystem::temp_directory_path() / "splitshot-data-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  DataController& data = StartRun();
  data.Data_Set(7, 0, 4600, true, 3);
  data.AddUpgradeData(25, 1, 2);
  // Drops whatever is not yet on disk, as a crash would. It comes before EndRun so that ending the
  // run cannot write the changes after all.
  PlayerPrefs::Store().CloseWithoutSaving();
  EndRun();

  // The reopened store can only show what reached the file.
  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 25);
  EXPECT_EQ(PlayerPrefs::GetInt("Shields"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SpreadFire"), 2);
  EXPECT_EQ(StoredProgress()._data[6]->Score(), 4600);
  EXPECT_EQ(PlayerPrefs::GetString("Update1"), "UpdatePlayerPref");
  // Moves the store off the directory before that is deleted.
  PlayerPrefs::OpenInMemory();
  std::filesystem::remove_all(dir);
}

}  // namespace
