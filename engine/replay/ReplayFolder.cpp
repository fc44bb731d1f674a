/*
 * Keeps recordings as files in one folder, where the name alone gives a file's age. NewName picks
 * a free name, Write stores the encoded recording under it, and Prune sorts by name to drop the
 * oldest. PathOf, Write and Prune act only on names that pass IsPlainName, while ReadRecordingFile
 * takes any path.
 */
#include "engine/replay/ReplayFolder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/SettingsFile.h"

namespace engine {

// Only listed ASCII characters pass, which shuts out slashes, drive colons and spaces on any
// platform.
bool ReplayFolder::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return name.ends_with(kExtension) && name.find("..") == std::string_view::npos;
}

std::filesystem::path ReplayFolder::PathOf(std::string_view name) const {
  if (!IsPlainName(name)) return {};
  return dir_ / std::string(name);
}

// A run at 2026-12-24 18:15:02 with stem "level_05" gives 20261224-181502-level05.ssr, as
// characters outside a-z, 0-9 and '-' are dropped. If that file exists, "-2" goes before the
// extension, then "-3".
std::string ReplayFolder::NewName(std::string_view stem) const {
  std::string when = Clock::Now().ToString();  // "YYYY-MM-DD HH:MM:SS"
  std::string stamp;
  for (const char c : when) {
    if (c >= '0' && c <= '9') stamp += c;
    if (c == ' ') stamp += '-';
  }
  std::string clean;
  for (const char c : stem) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') clean += c;
  }
  const std::string base = stamp + "-" + (clean.empty() ? "run" : clean);
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string name = base;
    if (n > 1) name.append("-").append(std::to_string(n));
    name.append(kExtension);
    if (!std::filesystem::exists(dir_ / name, ec)) return name;
  }
}

bool ReplayFolder::Write(const std::string& name, const Recording& recording, std::string* error) const {
  if (!IsPlainName(name)) {
    if (error) *error = "not a replay file name";
    return false;
  }
  if (!DataPaths::CreatePrivateFolder(dir_)) {
    if (error) *error = "the folder " + dir_.string() + " cannot be made";
    return false;
  }
  return SettingsFile::Write(dir_ / name, EncodeRecording(recording), error);
}

void ReplayFolder::Prune(const std::set<std::string>& keep) const {
  std::error_code ec;
  // Collected first, so nothing is removed while the folder is being walked. Other files are left
  // alone, and a missing folder gives an empty list.
  std::vector<std::filesystem::directory_entry> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsPlainName(name) && entry.is_regular_file(ec)) files.push_back(entry);
  }
  // Names start with the time of their run, so the newest sort last.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.path().filename() > b.path().filename(); });
  // Names in keep that are among the newest 20 use up places there; older ones are spared on top
  // of the 20.
  for (std::size_t i = kKeepNewest; i < files.size(); ++i) {
    const std::string name = files[i].path().filename().string();
    if (keep.count(name)) continue;
    std::filesystem::remove(files[i].path(), ec);
    if (ec) Log::Info("cannot remove the old replay " + files[i].path().string() + ": " + ec.message());
  }
}

DecodedRecording ReadRecordingFile(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> bytes = SettingsFile::Read(file, ReplayFolder::kMaxBytes, &error);
  if (!bytes) {
    DecodedRecording d;
    // The exact text "missing" from SettingsFile::Read is matched here, so the two must change
    // together.
    d.error = error == "missing" ? "there is no such file" : "it cannot be read (" + error + ")";
    return d;
  }
  return DecodeRecording(*bytes);
}

}  // namespace engine
