// The game service settings file: accepted identifiers format to a text that parses back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "services/GameServiceIds.h"

namespace {

// Achievements are compared position by position, so a changed order counts as a difference. The
// size test comes first and keeps the index valid for both lists.
bool Same(const GameServiceIds& a, const GameServiceIds& b) {
  if (a.leaderboardId != b.leaderboardId || a.leaderboardTitle != b.leaderboardTitle ||
      a.achievements.size() != b.achievements.size())
    return false;
  for (std::size_t i = 0; i < a.achievements.size(); ++i) {
    const auto& x = a.achievements[i];
    const auto& y = b.achievements[i];
    if (x.role != y.role || x.id != y.id || x.title != y.title || x.description != y.description)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::string reason;
  const auto ids = GameServiceIdsFile::Parse(text, reason);
  if (!ids) {
    // A refused text must come with an explanation; an empty reason beside an empty result fails
    // the run.
    FUZZ_CHECK(!reason.empty());
    return 0;
  }
  const std::string written = GameServiceIdsFile::Format(*ids);
  std::string again;
  const auto reread = GameServiceIdsFile::Parse(written, again);
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(Same(*ids, *reread));
  // Comparing the texts as well shows that formatting is stable: equal identifiers must give the
  // same bytes, not just a text that parses alike.
  FUZZ_CHECK(GameServiceIdsFile::Format(*reread) == written);
  return 0;
}
