#pragma once
// What the player earns between runs: one progress record per level, kept as JSON text under
// "LevelData", and the coin and charge counters, all in the preference store. Also hosts the
// built-in level catalogue.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Common/Enums.h"
#include "Scripts/Common/GameData.h"
#include "Scripts/Common/LevelDescription.h"
#include "Scripts/Controllers/LevelRecords.h"
#include "Scripts/Utils/SceneSingleton.h"

class DataController : public SceneSingleton<DataController> {
 public:
  static constexpr const char* LevelPlayerPref = "LevelData";
  static constexpr const char* updateplayerpref = "UpdatePlayerPref";
  static constexpr const char* Updateversion = "Update1";
  // Text under "LevelData" that could not be read is moved here before the records start afresh.
  static constexpr const char* DamagedLevelPref = "LevelData.damaged";
  static constexpr int kLevelCount = kRecordedLevelCount;

  // Copies of the counters taken when the controller is enabled; readers use GetUpgradeData.
  std::int32_t Coins = 0;
  std::int32_t spreadFire = 0;
  std::int32_t Shield = 0;
  // The progress records in memory: a cache of "LevelData" that every reload resets.
  GameData Player_data;

  // Creation step: progress records, then the catalogue, then registration.
  void Awake() override;
  // Reloads the records, rewrites the last one, saves, and copies the counters.
  void OnEnable() override;

  // The catalogue's own record at zero-based position levelNum (0 to 29; anything else is the
  // caller's error and throws std::out_of_range).
  const LevelDescription& GetlevelMileStones(int levelNum) const;
  // Reloads the records from the store (one per level 1 to 30, see OnePerLevel) and returns a new
  // list of the same record objects.
  PlayerDataList Get_Data();
  // Overwrites every record of levelId, then saves (also when none matched).
  void Data_Set(int levelId, float time, int score, bool unlocked, int stars);
  int GetUpgradeData(UpgradesData _data);
  // Adds signed amounts to the three counters (each saturating at the 32-bit limits), logs them,
  // redraws the coin count and flushes.
  void AddUpgradeData(int _coins, int _Shields, int _SpreadFire);
  // How often the stored text has been read as JSON: once per change of it, however often the
  // records are reloaded (a level screen reloads them for each of its buttons).
  std::size_t TimesParsed() const { return timesParsed_; }

 private:
  void SetPlayerData();
  void SetLevelDescription();  // the catalogue's rows: LevelCatalogue.cpp
  void Save_Data();
  // The unreadable text is kept aside and the store starts from fresh records.
  void RecoverDamagedData(const std::string& text);
  // Some records could not be read: the text is kept aside, those levels start fresh, the rest stay.
  void KeepUnreadableRecordsAside(const std::string& text, int unreadable);

  std::vector<LevelDescription> _level_Description;
  std::int32_t LevelId = 0;
  std::int32_t stars = 0;
  bool unlocked = false;
  std::int32_t score = 0;
  float time = 0.0f;
  std::int32_t requiredData = 0;
  // The stored text last read and what was read from it, kept apart from the records handed out:
  // a reload of the same text makes new copies, so unsaved in-memory changes are still discarded.
  std::string parsedText_;
  PlayerDataList parsedRecords_;
  std::size_t timesParsed_ = 0;
};
