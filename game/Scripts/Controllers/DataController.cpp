/*
 * Keeps the progress of the levels in memory and mirrors it to the preferences as JSON, beside
 * three integer counters. Get_Data reads, mends or creates the records, puts them in Player_data
 * and returns a list sharing the same objects. Data_Set changes a record and Save_Data writes the
 * whole list. A reload replaces the records in memory with the stored ones, so a change not yet
 * saved is lost to the live list at the next Get_Data.
 */
#include "Scripts/Controllers/DataController.h"

#include <memory>
#include <string>

#include "Scripts/Common/GameDataJson.h"
#include "Scripts/Common/SaturatingAdd.h"
#include "Scripts/Controllers/Constants.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;

void DataController::Awake() {
  SetPlayerData();
  SetLevelDescription();
  // Set last, after both setup steps have run.
  SetInstance(this);
}

void DataController::SetPlayerData() {
  // The reload already holds a record for every level: the one-time upgrade adds none of its own,
  // so no level ever gets a second record.
  Player_data._data = Get_Data();
  if (!PlayerPrefs::HasKey(Updateversion)) {
    Save_Data();
    PlayerPrefs::SetString(Updateversion, updateplayerpref);
  }
}

void DataController::OnEnable() {
  Player_data._data = Get_Data();
  // Each pass overwrites the one before, so the fields end with the last record's values: level 30
  // in a filled list.
  for (const auto& record : Player_data._data) {
    LevelId = record->LevelID();
    stars = record->Stars();
    unlocked = record->Unlocked();
    score = record->Score();
    time = record->Time();
  }
  // Hands that record its own values back, so at most its name changes; the call also saves.
  Data_Set(LevelId, time, score, unlocked, stars);
  Coins = GetUpgradeData(UpgradesData::E_coins);
  spreadFire = GetUpgradeData(UpgradesData::E_fire);
  Shield = GetUpgradeData(UpgradesData::E_Shield);
}

const LevelDescription& DataController::GetlevelMileStones(int levelNum) const {
  return _level_Description.at(static_cast<size_t>(levelNum));
}

void DataController::Save_Data() {
  PlayerPrefs::SetString(LevelPlayerPref, GameDataToJson(Player_data));
  PlayerPrefs::Save();
}

namespace {

// New objects, not shared pointers to the old ones, so a change to either list stays out of the
// other. No record may be null.
PlayerDataList CopiesOf(const PlayerDataList& records) {
  PlayerDataList copies;
  copies.reserve(records.size());
  for (const auto& record : records) copies.push_back(std::make_shared<PlayerData>(*record));
  return copies;
}

}  // namespace

PlayerDataList DataController::Get_Data() {
  if (PlayerPrefs::HasKey(LevelPlayerPref)) {
    std::string text = PlayerPrefs::GetString(LevelPlayerPref);
    // The same text as at the last full read needs no new parse. Copies are handed out because
    // callers may change the records, while the cache has to keep matching parsedText_.
    if (!parsedRecords_.empty() && text == parsedText_) {
      Player_data._data = CopiesOf(parsedRecords_);
      return Player_data._data;
    }
    // Emptied before the parse, so a text that is damaged or only partly readable leaves no cache
    // behind; a complete read fills it again.
    parsedRecords_.clear();
    ++timesParsed_;
    if (std::optional<StoredGameData> stored = ReadStoredGameData(text)) {
      // Missing records are added fresh, so a completion of any level always has one to save into.
      Player_data._data = OnePerLevel(stored->data._data);
      if (stored->unreadableRecords > 0) {
        // Comes after the list is filled, because it saves Player_data over the stored text.
        KeepUnreadableRecordsAside(text, stored->unreadableRecords);
      } else {
        parsedRecords_ = CopiesOf(Player_data._data);
        // The move empties text, so nothing after this may read it.
        parsedText_ = std::move(text);
      }
    } else {
      RecoverDamagedData(text);
    }
  } else {
    // Nothing is stored yet: the records in memory are completed to one per level and saved, so
    // the next call finds the key.
    Player_data._data = OnePerLevel(Player_data._data);
    Save_Data();
  }
  return Player_data._data;
}

void DataController::RecoverDamagedData(const std::string& text) {
  // Kept aside before Save_Data overwrites the original key.
  PlayerPrefs::SetString(DamagedLevelPref, text);
  engine::Log::Info(std::string("The saved progress under ") + LevelPlayerPref +
                    " could not be read; it is kept under " + DamagedLevelPref +
                    " and progress starts again from fresh records");
  Player_data._data = FreshPlayerRecords();
  Save_Data();
}

void DataController::KeepUnreadableRecordsAside(const std::string& text, int unreadable) {
  PlayerPrefs::SetString(DamagedLevelPref, text);
  engine::Log::Info(std::string("The saved progress under ") + LevelPlayerPref + " held " +
                    std::to_string(unreadable) + (unreadable == 1 ? " record" : " records") +
                    " that could not be read; the text is kept under " + DamagedLevelPref +
                    " and only those levels start again from fresh records");
  // Saved at once, so the next reload finds the mended records rather than the same fault.
  Save_Data();
}

// An id without a record changes nothing but still saves. Stars pass through SetStars, so 5 is
// stored as 3.
void DataController::Data_Set(int levelId, float time_, int score_, bool unlocked_, int stars_) {
  for (const auto& record : Player_data._data) {
    if (record->LevelID() != levelId) continue;
    record->SetName(LevelName(levelId));
    record->SetStars(stars_);
    record->SetScore(score_);
    record->SetTime(time_);
    record->SetUnlocked(unlocked_);
  }
  Save_Data();
}

// A counter never stored reads as 0. The result also stays in requiredData.
int DataController::GetUpgradeData(UpgradesData _data) {
  switch (_data) {
    case UpgradesData::E_coins:
      requiredData = PlayerPrefs::GetInt(Constants::Coins, 0);
      break;
    case UpgradesData::E_fire:
      requiredData = PlayerPrefs::GetInt(Constants::SpreadFire, 0);
      break;
    case UpgradesData::E_Shield:
      requiredData = PlayerPrefs::GetInt(Constants::Shields, 0);
      break;
  }
  return requiredData;
}

// Shields come before spread fire here, unlike in UpgradesData. Sums stop at the 32-bit limits, so
// 2147483647 plus 5 stays 2147483647; a negative amount takes away.
void DataController::AddUpgradeData(int _coins, int _Shields, int _SpreadFire) {
  const int coins = SaturatingAdd(PlayerPrefs::GetInt(Constants::Coins, 0), _coins);
  PlayerPrefs::SetInt(Constants::Coins, coins);
  const int shields = SaturatingAdd(PlayerPrefs::GetInt(Constants::Shields, 0), _Shields);
  PlayerPrefs::SetInt(Constants::Shields, shields);
  const int spread = SaturatingAdd(PlayerPrefs::GetInt(Constants::SpreadFire, 0), _SpreadFire);
  PlayerPrefs::SetInt(Constants::SpreadFire, spread);
  engine::Log::Debug(std::to_string(coins) + " " + std::to_string(shields) + " " + std::to_string(spread));
  UIController::Instance().RefrshCoins();
  PlayerPrefs::Save();
}
