/*
 * Holds the preferences in a hash map and carries pending changes to SQLite when Save runs.
 * Setters and DeleteKey only mark entries dirty and raise anyDirty_; WriteChanges sends the marked
 * ones in one transaction, and MarkSaved clears the marks only after the commit, so a failed save
 * is retried whole. Deleted keys stay in the map until then, hidden from lookups by Find. When
 * Open fails, database_ stays null and the same calls work on memory alone.
 */
#include "engine/platform/PrefsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/PrefsDatabase.h"

namespace engine {

// Defined here, with the destructor, because the header only forward-declares PrefsDatabase and
// unique_ptr needs the full type to destroy it.
PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() {
  Close();
}

// Drops the connection and all values without saving; a caller that wants pending writes kept must
// call Close first.
void PrefsStore::Reset() {
  database_.reset();
  file_.clear();
  entries_.clear();
  anyDirty_ = false;
  clearAll_ = false;
}

bool PrefsStore::Open(const std::filesystem::path& dir) {
  Close();
  // Close leaves the old values readable, so without this they would mix with those of the new
  // file.
  Reset();
  if (!DataPaths::CreatePrivateFolder(dir)) {
    Log::Error("preferences: cannot create " + dir.string() + " (" + std::strerror(errno) +
               "); keeping them in memory only");
    return false;
  }
  const std::filesystem::path file = dir / kFileName;
  PrefsDatabase::OpenResult opened = PrefsDatabase::Open(file);
  if (opened.status == PrefsDatabase::OpenStatus::Damaged) {
    std::string error;
    const auto movedTo = MoveDamagedFileAside(file, error);
    if (!movedTo) {
      Log::Error("preferences: " + file.string() + " is damaged (" + opened.reason +
                 ") and cannot be moved aside (" + error + "); keeping them in memory only");
      return false;
    }
    Log::Error("preferences: " + file.string() + " was damaged (" + opened.reason + "); moved it to " +
               movedTo->string() + " and started fresh");
    // The second result goes through the same checks below; a file found damaged again ends in the
    // general "cannot open" case instead of being moved once more.
    opened = PrefsDatabase::Open(file);
  }
  if (opened.status == PrefsDatabase::OpenStatus::Unreadable) {
    Log::Error("preferences: cannot read " + file.string() + " (" + opened.reason +
               "); it is left untouched and nothing is saved this run: give the file to your user (chown) "
               "or make it readable, or choose another folder with --data-dir");
    return false;
  }
  if (opened.status == PrefsDatabase::OpenStatus::ReadOnly) {
    Log::Error("preferences: cannot write " + file.string() + " (" + opened.reason +
               "); playing on with the progress it holds, but nothing is saved this run: make the file and "
               "its folder writable for your user (chown), or choose another folder with --data-dir");
    // The rows are loaded but database_ stays null, so later writes change memory and never the
    // file.
    Load(opened.rows);
    return false;
  }
  if (opened.status != PrefsDatabase::OpenStatus::Ok) {
    Log::Error("preferences: cannot open " + file.string() + " (" + opened.reason +
               "); keeping them in memory only");
    return false;
  }
  if (opened.rebuiltIndex) {
    Log::Info(
        "preferences: rebuilt the key index of " + file.string() + " (" + opened.reason +
        "), keeping every row" +
        (opened.duplicatesDropped > 0
             ? " but the earlier of " + std::to_string(opened.duplicatesDropped) + " key(s) stored twice"
             : std::string()));
  }
  database_ = std::move(opened.database);
  file_ = file;
  Load(opened.rows);
  return true;
}

// Moves the keys and values out of `rows`, which is spent afterwards. Entries start neither dirty
// nor deleted, so a load leaves nothing to save.
void PrefsStore::Load(std::vector<std::pair<std::string, PrefValue>>& rows) {
  entries_.reserve(rows.size());
  // Rows come in written order; of a key stored twice the later row wins.
  for (auto& [key, value] : rows) entries_.insert_or_assign(std::move(key), Entry{std::move(value)});
}

void PrefsStore::OpenInMemory() {
  Close();
  Reset();
}

// A memory-only store returns at once, keeping its values and marks. Otherwise the file is
// released whether or not the save succeeded.
void PrefsStore::Close() {
  if (!database_) return;
  Save();
  database_.reset();
  file_.clear();
}

void PrefsStore::CloseWithoutSaving() {
  Reset();
}

const PrefsStore::Entry* PrefsStore::Find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() || it->second.deleted ? nullptr : &it->second;
}

// Looks in the map directly, not through Find, because a key deleted since the last save still has
// an entry that must be revived. DeleteKey("Coins") and then SetInt("Coins", 5) reuses that entry,
// and the next save writes 5 over the old row. Values of different types never compare equal, so
// text "5" replaces the integer 5.
void PrefsStore::Put(std::string_view key, PrefValue&& value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), Entry{std::move(value), true, false});
    anyDirty_ = true;
    return;
  }
  Entry& entry = it->second;
  // Rewriting the same value leaves nothing to save.
  if (!entry.deleted && entry.value == value) return;
  entry.value = std::move(value);
  entry.deleted = false;
  entry.dirty = true;
  anyDirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  Put(key, PrefValue(value));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  auto it = entries_.find(key);
  // Reuses the stored string's buffer when the key already holds text.
  if (it != entries_.end() && !it->second.deleted) {
    if (auto* text = std::get_if<std::string>(&it->second.value)) {
      if (*text == value) return;
      text->assign(value);
      it->second.dirty = true;
      anyDirty_ = true;
      return;
    }
  }
  // Reached for a new key, a deleted one, or one that holds an integer.
  Put(key, PrefValue(std::string(value)));
}

// A missing key and a key holding text both end as a null `number`, hence the default.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const Entry* entry = Find(key);
  const int* number = entry != nullptr ? std::get_if<int>(&entry->value) : nullptr;
  return number != nullptr ? *number : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Entry* entry = Find(key);
  const std::string* text = entry != nullptr ? std::get_if<std::string>(&entry->value) : nullptr;
  return text != nullptr ? *text : std::string(defaultValue);
}

// The fallback is handed back as the caller's own view, so the text behind `defaultValue` must
// outlive the result.
std::string_view PrefsStore::GetStringView(std::string_view key, std::string_view defaultValue) const {
  const Entry* entry = Find(key);
  const std::string* text = entry != nullptr ? std::get_if<std::string>(&entry->value) : nullptr;
  return text != nullptr ? std::string_view(*text) : defaultValue;
}

bool PrefsStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end() || it->second.deleted) return;
  // The entry stays because the next save needs its key to delete the row. For a key that was
  // never saved, that delete simply matches no row.
  it->second.deleted = true;
  it->second.dirty = true;
  it->second.value = 0;  // frees a long text now rather than at the next save
  anyDirty_ = true;
}

// With no entries left nothing is dirty; clearAll_ alone makes HasUnsavedChanges true. Keys set
// afterwards are marked as usual and written after the wipe.
void PrefsStore::DeleteAll() {
  entries_.clear();
  anyDirty_ = false;
  clearAll_ = true;
}

bool PrefsStore::Save() {
  if (!HasUnsavedChanges()) return true;
  if (!database_) {
    // With no file to agree with, this still erases deleted entries, which would otherwise pile up
    // in the map.
    MarkSaved();
    return true;
  }
  if (Log::DebugWanted()) Log::Debug("preferences: saving " + DescribeChanges());
  if (WriteChanges()) {
    if (Log::DebugWanted()) Log::Debug("preferences: saved");
    MarkSaved();
    return true;
  }
  // Read before the rollback, which is a database call of its own and may replace the message.
  const std::string reason = database_->LastError();
  database_->Rollback();
  Log::Error("preferences: saving to " + file_.string() + " failed (" + reason +
             "); will retry at the next save");
  return false;
}

// The wipe must come before the rows, or it would remove what was just written. Row order is free,
// since each key occurs once in the map. A failure returns with the transaction still open, and
// Save rolls it back.
bool PrefsStore::WriteChanges() {
  if (!database_->Begin()) return false;
  if (clearAll_ && !database_->RemoveAll()) return false;
  for (const auto& [key, entry] : entries_) {
    if (!entry.dirty) continue;
    if (!(entry.deleted ? database_->Remove(key) : database_->Put(key, entry.value))) return false;
  }
  return database_->Commit();
}

void PrefsStore::MarkSaved() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.deleted) {
      // erase returns the next entry, so the loop advances without touching the removed one.
      it = entries_.erase(it);
    } else {
      it->second.dirty = false;
      ++it;
    }
  }
  anyDirty_ = false;
  clearAll_ = false;
}

std::vector<std::pair<std::string, PrefValue>> PrefsStore::Entries() const {
  std::vector<std::pair<std::string, PrefValue>> out;
  out.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) {
    if (!entry.deleted) out.emplace_back(key, entry.value);
  }
  // The hash map has no useful order; keys are unique, so comparing them alone gives a stable
  // listing.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace engine
