#include "engine/platform/Json.h"

namespace engine::Json {

std::optional<nlohmann::json> ParseUntrusted(std::string_view text) {
  // The parser stops at a NUL as if the text ended there, accepting "{}\0anything".
  // A NUL is never part of a JSON text (inside strings it would have to be escaped).
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<nlohmann::json> ParseUntrustedObject(std::string_view text, std::string& reason) {
  std::optional<nlohmann::json> value = ParseUntrusted(text);
  if (!value) {
    reason = "not JSON";
    return std::nullopt;
  }
  if (!value->is_object()) {
    reason = "not a JSON object";
    return std::nullopt;
  }
  return value;
}

std::string DumpCompact(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string DumpCompact(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::Json
