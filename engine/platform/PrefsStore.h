#pragma once
// The preference store: integer and string values under text keys, kept in memory and written
// to prefs.sqlite3 only by Save(), in one transaction holding just the keys changed since.
//
// Types are part of a value: GetInt on a key holding a string returns the default, and
// GetString on a key holding an integer returns the default (HasKey is true in both cases).
// Setting a key with the other type replaces the value and its type.
//
// A store is memory-only until Open(); OpenInMemory() resets it to that state. Not thread-safe.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/PrefValue.h"

namespace engine {

class PrefsDatabase;

class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  PrefsStore();
  ~PrefsStore();  // Close(): unsaved writes are flushed
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Closes what was open (flushing it), then opens DIR/prefs.sqlite3 (creating DIR owner-only if
  // missing) and loads every value in place of those held so far. A damaged file is moved aside to
  // prefs.sqlite3.damaged-YYYYMMDD-HHMMSS with one error line and the store starts empty. A file this
  // user may read but not write (or whose folder is read-only) is read and never written; one it may
  // not read is left alone; either way one error line says which file and what to do, and the store
  // works in memory from there, as it does when no file can be used at all. Returns whether the store
  // is backed by a file.
  bool Open(const std::filesystem::path& dir);
  // Closes what was open and starts empty, with no file behind it (tests, tools).
  void OpenInMemory();
  // Save(), then releases the file. The values stay readable; later writes stay in memory.
  void Close();
  // Releases the file dropping unsaved writes, as a crash would. For tests.
  void CloseWithoutSaving();

  bool IsBackedByFile() const { return database_ != nullptr; }
  // The file in use, or empty when memory-only.
  const std::filesystem::path& FilePath() const { return file_; }

  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // The same without a copy; valid until the store next changes.
  std::string_view GetStringView(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the changed and deleted keys in one transaction. Returns true when they reached the
  // file (or there is no file to reach); on failure logs an error and keeps them for the next Save.
  bool Save();
  bool HasUnsavedChanges() const { return anyDirty_ || clearAll_; }

  // Every value, sorted by key (the automation dump).
  std::vector<std::pair<std::string, PrefValue>> Entries() const;

 private:
  struct Entry {
    PrefValue value;
    bool dirty = false;    // differs from the file
    bool deleted = false;  // removed since the last save; erased once the file agrees
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  const Entry* Find(std::string_view key) const;
  void Put(std::string_view key, PrefValue&& value);
  bool WriteChanges();
  // The pending changes as one debug line's worth ("Coins=i:250 LevelData=s:812:<fnv64>"), so a
  // crash test can tell which saves reached the file (PrefsStoreChanges.cpp).
  std::string DescribeChanges() const;
  void MarkSaved();
  void Reset();
  void Load(std::vector<std::pair<std::string, PrefValue>>& rows);

  Map entries_;
  bool anyDirty_ = false;
  bool clearAll_ = false;  // DeleteAll since the last save: the file's rows all go first
  std::unique_ptr<PrefsDatabase> database_;
  std::filesystem::path file_;
};

}  // namespace engine
