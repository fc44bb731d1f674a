#pragma once
// How the house-advert network behaves: its identifiers, how often it has an advert to give, how
// long a load takes, how long a rewarded advert runs, and errors to force for trying the game's
// failure paths. Configuration in DATA/adverts.json, written with the defaults below when missing:
//
// {"appId": "...", "interstitialUnitId": "...", "rewardedUnitId": "...",
//  "fillRate": 1.0, "loadDelaySeconds": 1.0, "rewardedSeconds": 5.0,
//  "forcedErrors": {"interstitial": "", "rewarded": ""}}
//
// A key left out keeps its default. A non-empty forced error fails every load of that kind with
// that text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct AdSettings {
  std::string appId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  double fillRate = 1.0;          // 0 .. 1: the share of loads that get an advert
  double loadDelaySeconds = 1.0;  // real seconds from a load to its answer
  double rewardedSeconds = 5.0;   // how long a rewarded advert must be watched
  std::string interstitialError;  // forced errors; empty: none
  std::string rewardedError;

  bool operator==(const AdSettings&) const = default;
};

class AdSettingsFile {
 public:
  static constexpr const char* kFileName = "adverts.json";
  static constexpr double kMaxLoadDelay = 60;
  static constexpr double kMinRewardedSeconds = 1, kMaxRewardedSeconds = 120;
  static constexpr std::size_t kMaxTextBytes = 200;

  static AdSettings Defaults();

  // The settings in JSON text; nullopt (with the reason) for anything but the layout above with
  // values in range: identifiers one printable line, not empty.
  static std::optional<AdSettings> Parse(std::string_view text, std::string& reason);
  static std::string Format(const AdSettings& settings);

  // DIR/adverts.json. A missing file is written with the defaults; a damaged one is logged and
  // left as it is, and the defaults are used.
  static AdSettings Load(const std::filesystem::path& dir);
};
