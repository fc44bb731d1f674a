/*
 * Turns the JSON text of the advert settings into a checked AdSettings value and back. Load reads
 * the file and hands its text to Parse, which starts from Defaults and overwrites the fields whose
 * keys are present and valid. One bad value rejects the whole text with a reason, so accepted and
 * refused values are not mixed. When the file is missing, Load tries to write what Format makes of
 * the defaults.
 */
#include "services/AdSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/SettingsFile.h"

namespace {

// A settings file this big is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 10;

// Identifiers and error texts end up in log lines and on screen: one printable line.
bool PrintableLine(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Without the cast, a signed char would turn bytes from 0x80 up into negative numbers, below
    // 0x20; as it is, UTF-8 text beyond ASCII passes.
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

// An absent key is a success that leaves `out` alone, so the caller's default survives. `out`
// changes only after the last check, and a false return has set `reason`.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out, bool mayBeEmpty,
              std::string& reason) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    reason = std::string("\"") + key + "\" is not a string";
    return false;
  }
  const std::string text = it->get<std::string>();
  // size() counts bytes, not characters: 100 two-byte letters already reach the limit of 200.
  if ((!mayBeEmpty && text.empty()) || text.size() > AdSettingsFile::kMaxTextBytes || !PrintableLine(text)) {
    reason = std::string("\"") + key + "\" is not one printable line of " + (mayBeEmpty ? "0" : "1") +
             " to " + std::to_string(AdSettingsFile::kMaxTextBytes) + " bytes";
    return false;
  }
  out = text;
  return true;
}

bool ReadNumber(const nlohmann::json& object, const char* key, double low, double high, double& out,
                std::string& reason) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number()) {
    reason = std::string("\"") + key + "\" is not a number";
    return false;
  }
  const double value = it->get<double>();
  // NaN compares false with both bounds, so it needs the finite test; the bounds themselves are
  // allowed.
  if (!std::isfinite(value) || value < low || value > high) {
    reason = std::string("\"") + key + "\" is outside " + nlohmann::json(low).dump() + " .. " +
             nlohmann::json(high).dump();
    return false;
  }
  out = value;
  return true;
}

}  // namespace

AdSettings AdSettingsFile::Defaults() {
  AdSettings s;
  // Identifiers of the same 38-character form a network issues.
  s.appId = "splitshot-house-app~000000000000000001";
  s.interstitialUnitId = "splitshot-house-ads/interstitial-00001";
  s.rewardedUnitId = "splitshot-house-ads/rewarded-000000001";
  return s;
}

std::optional<AdSettings> AdSettingsFile::Parse(std::string_view text, std::string& reason) {
  const std::optional<nlohmann::json> parsed = engine::Json::ParseUntrustedObject(text, reason);
  if (!parsed) return std::nullopt;
  const nlohmann::json& root = *parsed;
  AdSettings s = Defaults();
  if (!ReadText(root, "appId", s.appId, false, reason) ||
      !ReadText(root, "interstitialUnitId", s.interstitialUnitId, false, reason) ||
      !ReadText(root, "rewardedUnitId", s.rewardedUnitId, false, reason) ||
      !ReadNumber(root, "fillRate", 0, 1, s.fillRate, reason) ||
      !ReadNumber(root, "loadDelaySeconds", 0, kMaxLoadDelay, s.loadDelaySeconds, reason) ||
      !ReadNumber(root, "rewardedSeconds", kMinRewardedSeconds, kMaxRewardedSeconds, s.rewardedSeconds,
                  reason)) {
    return std::nullopt;
  }
  // Compared after the defaults are filled in, so a file that gives just one unit is also refused
  // when it repeats the other's default.
  if (s.interstitialUnitId == s.rewardedUnitId) {
    reason = "both advert kinds have the same unit";
    return std::nullopt;
  }
  if (const auto errors = root.find("forcedErrors"); errors != root.end()) {
    if (!errors->is_object()) {
      reason = "\"forcedErrors\" is not an object";
      return std::nullopt;
    }
    if (!ReadText(*errors, "interstitial", s.interstitialError, true, reason) ||
        !ReadText(*errors, "rewarded", s.rewardedError, true, reason)) {
      return std::nullopt;
    }
  }
  return s;
}

// Writes the keys Parse reads, in the order they are assigned here. Bytes that are not valid UTF-8
// are replaced in the dump, where the library's default handler would throw.
std::string AdSettingsFile::Format(const AdSettings& s) {
  nlohmann::ordered_json root;
  root["appId"] = s.appId;
  root["interstitialUnitId"] = s.interstitialUnitId;
  root["rewardedUnitId"] = s.rewardedUnitId;
  root["fillRate"] = s.fillRate;
  root["loadDelaySeconds"] = s.loadDelaySeconds;
  root["rewardedSeconds"] = s.rewardedSeconds;
  root["forcedErrors"] = {{"interstitial", s.interstitialError}, {"rewarded", s.rewardedError}};
  // Indented: the file is meant to be read and edited by hand.
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

AdSettings AdSettingsFile::Load(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  std::string reason;
  const std::optional<std::string> text = engine::SettingsFile::Read(file, kMaxFileBytes, &reason);
  // This depends on Read's exact word. Other read failures fall through to the error below, so a
  // file that exists but can't be read is not replaced.
  if (!text && reason == "missing") {
    if (engine::SettingsFile::Write(file, Format(Defaults()), &reason)) {
      engine::Log::Info("adverts: wrote the default settings to " + file.string());
    } else {
      engine::Log::Error("adverts: cannot write " + file.string() + " (" + reason +
                         "); using the default settings");
    }
    return Defaults();
  }
  if (text) {
    if (std::optional<AdSettings> settings = Parse(*text, reason)) return std::move(*settings);
  }
  // `reason` comes from Read when there was no text and from Parse when the text was refused.
  engine::Log::Error("adverts: " + file.string() + " is not usable (" + reason +
                     "); using the default settings and leaving the file as it is");
  return Defaults();
}
