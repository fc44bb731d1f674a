#pragma once
// Thin helpers over nlohmann-json for text that comes from outside the program (the saved
// progress, script input): parsing never throws, dumping never throws on bad UTF-8.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Json {

// nullopt for anything that is not one complete JSON text. Note that `get<T>()` on the result
// still throws on a wrong type: check `is_number()` and friends first.
std::optional<nlohmann::json> ParseUntrusted(std::string_view text);
// The same for a settings file, whose text must be one JSON object; `reason` says why it is not
// ("not JSON", "not a JSON object").
std::optional<nlohmann::json> ParseUntrustedObject(std::string_view text, std::string& reason);

// One line, no spaces, keys in their stored order (ordered_json keeps insertion order). Invalid
// UTF-8 in strings becomes U+FFFD instead of an exception.
std::string DumpCompact(const nlohmann::ordered_json& value);
// Same for plain json, whose keys come out sorted.
std::string DumpCompact(const nlohmann::json& value);

}  // namespace engine::Json
