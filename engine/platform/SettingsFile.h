#pragma once
// Files the game keeps in its data folder: readable by their owner alone, and replaced in one step so
// a crash or a full disk never leaves half a settings file behind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsFile {
 public:
  // Replaces FILE with TEXT: writes FILE.new owner-only (0600), flushes it to disk, renames it over
  // FILE and flushes the folder. On failure FILE is left as it was, FILE.new is removed, and `error`
  // (when given) says why. FILE's folder must exist.
  static bool Write(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

  // The whole of FILE, if it is a regular file of at most `maxBytes`; nullopt and `error` otherwise
  // (a missing file reads "missing").
  static std::optional<std::string> Read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                         std::string* error = nullptr);

  // For files another library writes (the log, screenshots): creates FILE empty and owner-only when it
  // is missing, or takes an existing one down to owner-only. Symbolic links are not followed.
  static bool EnsureOwnerOnly(const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace engine
