// The advert settings file: accepted settings format to a text that parses back to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "services/AdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::string reason;
  const auto settings = AdSettingsFile::Parse(text, reason);
  if (!settings) {
    FUZZ_CHECK(!reason.empty());
    return 0;
  }
  const std::string written = AdSettingsFile::Format(*settings);
  std::string again;
  const auto reread = AdSettingsFile::Parse(written, again);
  FUZZ_CHECK(reread.has_value());
  FUZZ_CHECK(*reread == *settings);
  FUZZ_CHECK(AdSettingsFile::Format(*reread) == written);
  return 0;
}
