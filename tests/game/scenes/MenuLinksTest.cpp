// The settings panel's links file: written readable on the first start, read back as written, a
// damaged one left untouched with the defaults used.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "scenes/MenuLinks.h"
#include "tests/engine/platform/TempDir.h"

namespace {

// Binary mode keeps line ends as they are on disk, so the comparison with the written text is
// exact on Windows too.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file. The unnamed stream closes at the end of the statement, so the text is
// on disk before Load reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(MenuLinksTest, AMissingFileIsWrittenWithTheDefaultsAndReadsBack) {
  engine::testing::TempDir dir;
  const MenuLinks links = MenuLinks::Load(dir.path());
  EXPECT_EQ(links.privacy, MenuLinks::Defaults().privacy);
  const std::string text = ReadFile(dir / MenuLinks::kFileName);
  EXPECT_NE(text.find("\"rateUs\""), std::string::npos) << text;
  // One file covers three cases: privacy has a new value, rateUs is present but empty, and
  // moreGames is missing. Only the first may differ from the defaults.
  WriteFile(dir / MenuLinks::kFileName, "{\"privacy\": \"https://example.org/p\", \"rateUs\": \"\"}");
  const MenuLinks edited = MenuLinks::Load(dir.path());
  EXPECT_EQ(edited.privacy, "https://example.org/p");
  EXPECT_EQ(edited.rateUs, MenuLinks::Defaults().rateUs) << "an empty entry keeps its default";
  EXPECT_EQ(edited.moreGames, MenuLinks::Defaults().moreGames);
}

TEST(MenuLinksTest, ADamagedFileIsLeftAsItIsAndTheDefaultsUsed) {
  struct Case {
    const char* text;
    std::string reason;
  };
  // The first text breaks off midway, the second is valid JSON but an array, and the third is an
  // object with a number where a text belongs.
  const Case cases[] = {
      {"{\"privacy\": ", "not a JSON object"},
      {"[\"https://example.org\"]", "not a JSON object"},
      {"{\"privacy\": 7}", "\"privacy\" is not a text"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    engine::testing::TempDir dir;
    WriteFile(dir / MenuLinks::kFileName, text);
    engine::Log::Capture log;
    const MenuLinks links = MenuLinks::Load(dir.path());
    EXPECT_EQ(links.privacy, MenuLinks::Defaults().privacy);
    // Loading must not write the defaults over a damaged file, or the user's own entries would be
    // lost.
    EXPECT_EQ(ReadFile(dir / MenuLinks::kFileName), text);
    EXPECT_TRUE(log.Contains("links: " + (dir / MenuLinks::kFileName).string() + " is damaged (" + reason +
                             "); left as it is, using the defaults"));
  }
}

}  // namespace
