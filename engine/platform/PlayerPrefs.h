#pragma once
// The game's preference store as one process-wide service. Every call goes to Store(); see
// PrefsStore for the rules (types, when things reach the disk, damaged files).
//
// Until Open() the store is memory-only, so code and tests that never open a file still work.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/PrefsStore.h"

namespace engine {

class PlayerPrefs {
 public:
  // DIR is the data folder (DataPaths). Returns whether a file backs the store.
  static bool Open(const std::filesystem::path& dir) { return Store().Open(dir); }
  static void OpenInMemory() { Store().OpenInMemory(); }
  // Flushes unsaved writes and releases the file. Safe to call more than once.
  static void Close() { Store().Close(); }
  // Makes a normal process exit (return from main, std::exit) run Close(). Call once after Open;
  // further calls do nothing.
  static void FlushOnQuit();
  // Whether FlushOnQuit has been called in this process.
  static bool FlushesOnQuit();

  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  // Valid until the store next changes.
  static std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetStringView(key, defaultValue);
  }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }

  // The one store behind the calls above. Lives until the process ends (never destroyed, so no
  // exit-time destructor order can touch it after the log is gone).
  static PrefsStore& Store();
};

}  // namespace engine
