#pragma once
// The replays folder in the data folder: recordings are named by when their run started
// ("20261224-181502-level-05.ssr"), written in one step (never half a file), and the folder keeps
// the newest few plus any the caller names (the duels on the leaderboard).
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/replay/RecordingFile.h"

namespace engine {

class ReplayFolder {
 public:
  static constexpr const char* kFolder = "replays";
  static constexpr const char* kExtension = ".ssr";
  static constexpr std::size_t kKeepNewest = 20;
  // Larger than any real run by far; a bigger file is not read at all.
  static constexpr std::uintmax_t kMaxBytes = 64u << 20;

  explicit ReplayFolder(std::filesystem::path dataDir) : dir_(std::move(dataDir) / kFolder) {}
  const std::filesystem::path& dir() const { return dir_; }

  // A name not yet taken, from the local time now and STEM (letters, digits and '-' only).
  std::string NewName(std::string_view stem) const;
  // False, with the reason, when it cannot be written.
  bool Write(const std::string& name, const Recording& recording, std::string* error = nullptr) const;
  // Deletes all but the kKeepNewest newest recordings and those in `keep`.
  void Prune(const std::set<std::string>& keep) const;
  // The file of a stored name, only if the name is a plain file name of ours (no folders, no "..");
  // an empty path otherwise, so a name edited in the store cannot point outside this folder.
  std::filesystem::path PathOf(std::string_view name) const;
  static bool IsPlainName(std::string_view name);

 private:
  std::filesystem::path dir_;
};

// Reads and decodes FILE; the error says why it cannot be played, in words for the player.
DecodedRecording ReadRecordingFile(const std::filesystem::path& file);

}  // namespace engine
