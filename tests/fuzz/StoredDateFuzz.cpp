// The daily missions' stored date text: a date the reader takes is written in its one form, and that
// text reads back to the same date (and is itself that form again).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/LocalDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const auto when = engine::LocalDateTime::Parse(text);
  if (!when) return 0;
  const std::string written = when->ToString();
  FUZZ_CHECK(written.size() == engine::LocalDateTime::kTextLength);
  const auto again = engine::LocalDateTime::Parse(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *when);
  FUZZ_CHECK(again->ToString() == written);
  return 0;
}
