// The stored progress text: whatever the reader accepts is written back, and that text reads again
// to the very same records and the very same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Scripts/Common/GameDataJson.h"

namespace {

bool SameRecords(const GameData& a, const GameData& b) {
  if (a._data.size() != b._data.size()) return false;
  for (std::size_t i = 0; i < a._data.size(); ++i) {
    const PlayerData& x = *a._data[i];
    const PlayerData& y = *b._data[i];
    if (x.Name() != y.Name() || x.LevelID() != y.LevelID() || x.Stars() != y.Stars() ||
        x.Score() != y.Score() || x.Time() != y.Time() || x.Unlocked() != y.Unlocked())
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const auto stored = ReadStoredGameData(text);
  if (!stored) return 0;
  const std::string written = GameDataToJson(stored->data);
  const auto again = GameDataFromJson(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(SameRecords(stored->data, *again));
  FUZZ_CHECK(GameDataToJson(*again) == written);
  return 0;
}
