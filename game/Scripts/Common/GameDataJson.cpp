#include "Scripts/Common/GameDataJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/platform/Json.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr float kFloatMax = std::numeric_limits<float>::max();

// Any finite double to the nearest float, saturating at the float range instead of leaving it
// (a cast beyond it is undefined).
float NearestFloat(double value) {
  if (value >= static_cast<double>(kFloatMax)) return kFloatMax;
  if (value <= -static_cast<double>(kFloatMax)) return -kFloatMax;
  return static_cast<float>(value);
}

// A float widened as written in its shortest decimal form, so 0.1f is saved as 0.1, not as
// 0.10000000149011612; where that decimal would not read back to the very same float (the float
// range's edges: 3.4028235e38 lies above the largest float) the exact widened value is written.
// JSON has no NaN or infinity; such a time is saved as 0.
double TimeForJson(float time) {
  if (!std::isfinite(time)) return 0.0;
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, time);
  double widened = 0.0;
  std::from_chars(buffer, written.ptr, widened);
  return NearestFloat(widened) == time ? widened : static_cast<double>(time);
}

// A JSON integer, or a real with no fraction (2.0, 1e3), as a 32-bit integer saturated at its
// limits. nullopt for anything else.
std::optional<std::int32_t> ReadWholeNumber(const json& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return std::nullopt;
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    return value > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int32_t>(value);
  }
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    return value > kMax ? kMax : value < kMin ? kMin : static_cast<std::int32_t>(value);
  }
  const double value = it->get<double>();
  if (!std::isfinite(value) || value != std::trunc(value)) return std::nullopt;
  return value >= kMax ? kMax : value <= kMin ? kMin : static_cast<std::int32_t>(value);
}

// Any JSON number, saturated at the float range.
std::optional<float> ReadTime(const json& record) {
  const auto it = record.find("_time");
  if (it == record.end() || !it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (std::isnan(value)) return std::nullopt;
  return NearestFloat(value);
}

std::shared_ptr<PlayerData> ReadRecord(const json& record) {
  if (!record.is_object()) return nullptr;
  const auto name = record.find("_name");
  const auto unlocked = record.find("_unlocked");
  if (name == record.end() || !name->is_string()) return nullptr;
  if (unlocked == record.end() || !unlocked->is_boolean()) return nullptr;
  const auto levelId = ReadWholeNumber(record, "_levelId");
  const auto stars = ReadWholeNumber(record, "_stars");
  const auto score = ReadWholeNumber(record, "_score");
  const auto time = ReadTime(record);
  if (!levelId || !stars || !score || !time) return nullptr;

  auto data = std::make_shared<PlayerData>(name->get<std::string>(), *levelId);
  data->SetStars(*stars);
  data->SetScore(*score);
  data->SetTime(*time);
  data->SetUnlocked(unlocked->get<bool>());
  return data;
}

}  // namespace

std::string GameDataToJson(const GameData& data) {
  ordered_json records = ordered_json::array();
  for (const auto& record : data._data) {
    if (!record) continue;
    ordered_json r;
    r["_name"] = record->Name();
    r["_levelId"] = record->LevelID();
    r["_stars"] = record->Stars();
    r["_score"] = record->Score();
    r["_time"] = TimeForJson(record->Time());
    r["_unlocked"] = record->Unlocked();
    records.push_back(std::move(r));
  }
  ordered_json root;
  root["_data"] = std::move(records);
  return engine::Json::DumpCompact(root);
}

std::optional<StoredGameData> ReadStoredGameData(std::string_view text) {
  const std::optional<json> parsed = engine::Json::ParseUntrusted(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto list = parsed->find("_data");
  if (list == parsed->end() || !list->is_array()) return std::nullopt;

  StoredGameData stored;
  stored.data._data.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& record = (*list)[i];
    if (auto read = ReadRecord(record)) {
      stored.data._data.push_back(std::move(read));
    } else {
      ++stored.unreadableRecords;
    }
  }
  return stored;
}

std::optional<GameData> GameDataFromJson(std::string_view text) {
  std::optional<StoredGameData> stored = ReadStoredGameData(text);
  if (!stored || stored->unreadableRecords > 0) return std::nullopt;
  return std::move(stored->data);
}
