// The advert network's settings file: readable defaults written when missing, hand edits read
// back, and a damaged file left as it is with the defaults used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/Log.h"
#include "game/services/ServiceFixture.h"
#include "services/AdSettings.h"

namespace {

using servicetest::HasErrorLine;
using servicetest::ReadFile;
using servicetest::TempFolder;
using servicetest::WriteFile;

TEST(AdSettingsTest, AMissingFileIsWrittenOwnerOnlyWithDefaultsThatReadBack) {
  TempFolder dir;
  // The capture has to exist before Load, because the line about writing the file is logged during
  // that call.
  engine::Log::Capture log;
  const AdSettings loaded = AdSettingsFile::Load(dir.path());
  EXPECT_EQ(loaded, AdSettingsFile::Defaults());
  const std::string text = ReadFile(dir / AdSettingsFile::kFileName);
  for (const char* key : {"\"appId\"", "\"interstitialUnitId\"", "\"rewardedUnitId\"", "\"fillRate\"",
                          "\"loadDelaySeconds\"", "\"rewardedSeconds\"", "\"forcedErrors\""}) {
    EXPECT_NE(text.find(key), std::string::npos) << key << " in\n" << text;
  }
  // Looks for a line break, two spaces and the value written as 1.0, which a file packed onto one
  // line would not contain.
  EXPECT_NE(text.find("\n  \"fillRate\": 1.0"), std::string::npos) << "one key a line, indented:\n" << text;
  struct stat info {};
  ASSERT_EQ(::stat((dir / AdSettingsFile::kFileName).c_str(), &info), 0);
  // The mask keeps only the permission bits; 0600 lets the owner read and write and gives everyone
  // else nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(
      log.Contains("adverts: wrote the default settings to " + (dir / AdSettingsFile::kFileName).string()));

  std::string reason;
  // Load returned the defaults on its own account, so only parsing the written text proves that
  // the file holds them too.
  const auto reparsed = AdSettingsFile::Parse(text, reason);
  ASSERT_TRUE(reparsed) << reason;
  EXPECT_EQ(*reparsed, AdSettingsFile::Defaults());
  for (const std::string& id : {loaded.appId, loaded.interstitialUnitId, loaded.rewardedUnitId}) {
    EXPECT_EQ(id.size(), 38u) << id << ": the form the network issues";
  }
}

// Also covers the edges of what is accepted: a load delay of 0 is allowed, and whole numbers do
// for the durations.
TEST(AdSettingsTest, AHandEditedFileIsReadAndKeysLeftOutKeepTheirDefaults) {
  TempFolder dir;
  WriteFile(dir / AdSettingsFile::kFileName,
            R"({"fillRate": 0.25, "loadDelaySeconds": 0, "rewardedSeconds": 3,
                "interstitialUnitId": "my-unit", "forcedErrors": {"rewarded": "Network error."}})");
  const AdSettings s = AdSettingsFile::Load(dir.path());
  EXPECT_EQ(s.fillRate, 0.25);
  EXPECT_EQ(s.loadDelaySeconds, 0);
  EXPECT_EQ(s.rewardedSeconds, 3);
  EXPECT_EQ(s.interstitialUnitId, "my-unit");
  EXPECT_EQ(s.rewardedUnitId, AdSettingsFile::Defaults().rewardedUnitId);
  EXPECT_EQ(s.appId, AdSettingsFile::Defaults().appId);
  // Only the rewarded error is given, so the interstitial one stays empty and that kind is not
  // forced to fail.
  EXPECT_EQ(s.interstitialError, "");
  EXPECT_EQ(s.rewardedError, "Network error.");
}

TEST(AdSettingsTest, ADamagedFileIsLeftAsItIsAndTheDefaultsAreUsed) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // One bad value rejects the whole file. The shared-unit case names only the rewarded unit, which
  // clashes with the default interstitial one, so the check has to run after the missing keys are
  // filled in.
  const Case cases[] = {
      {"{\"fillRate\": 0.5", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"fillRate": "half"})", "\"fillRate\" is not a number"},
      {R"({"fillRate": 1.5})", "\"fillRate\" is outside 0.0 .. 1.0"},
      {R"({"loadDelaySeconds": -1})", "\"loadDelaySeconds\" is outside"},
      {R"({"rewardedSeconds": 0})", "\"rewardedSeconds\" is outside"},
      {R"({"appId": ""})", "\"appId\" is not one printable line"},
      {R"({"rewardedUnitId": "two\nlines"})", "\"rewardedUnitId\" is not one printable line"},
      {R"({"rewardedUnitId": "splitshot-house-ads/interstitial-00001"})",
       "both advert kinds have the same unit"},
      {R"({"forcedErrors": "always"})", "\"forcedErrors\" is not an object"},
      {R"({"forcedErrors": {"interstitial": 3}})", "\"interstitial\" is not a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder dir;
    const auto file = dir / AdSettingsFile::kFileName;
    WriteFile(file, c.text);
    engine::Log::Capture log;
    EXPECT_EQ(AdSettingsFile::Load(dir.path()), AdSettingsFile::Defaults());
    EXPECT_EQ(ReadFile(file), c.text) << "the player's file is not touched";
    // Only the start of the reason is compared, so the message may add details such as the allowed
    // range.
    EXPECT_TRUE(HasErrorLine(log, "adverts: " + file.string() + " is not usable (" + c.reason,
                             "); using the default settings and leaving the file as it is"));
  }
}

TEST(AdSettingsTest, AFolderThatCannotBeWrittenStillGivesTheDefaults) {
  // Nothing can create a file in /proc, not even root.
  engine::Log::Capture log;
  // Being unable to save is logged as an error, but the caller still gets settings it can use.
  EXPECT_EQ(AdSettingsFile::Load("/proc"), AdSettingsFile::Defaults());
  EXPECT_TRUE(
      HasErrorLine(log, "adverts: cannot write /proc/adverts.json (", "); using the default settings"));
}

}  // namespace
