#pragma once
// One open prefs.sqlite3: the connection, its checks on open, and the statements a save reuses.
// Table: prefs(key TEXT PRIMARY KEY, value) with no declared type on `value`, so each row keeps
// the SQLite type it was written with (INTEGER or TEXT).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/PrefValue.h"
#include "engine/platform/SqliteHandles.h"

namespace engine {

class PrefsDatabase {
 public:
  enum class OpenStatus {
    Ok,
    Damaged,     // not a database, fails integrity_check, unreadable or of another layout: move it aside
    Failed,      // could not be opened for a reason that says nothing about the file (busy, I/O...)
    ReadOnly,    // this user may read it but not write it (or its folder): rows read, no database
    Unreadable,  // this user may not read it (another user's file): left alone, nothing read
  };
  struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;                                   // for the log, when not Ok (or rebuilt)
    std::unique_ptr<PrefsDatabase> database;              // set when Ok
    std::vector<std::pair<std::string, PrefValue>> rows;  // in written order, when Ok or ReadOnly
    bool rebuiltIndex = false;                            // Ok after rebuilding a broken key index
    int duplicatesDropped = 0;                            // rows of a key stored twice, dropped
  };

  // Opens (creating if missing) FILE in WAL mode with synchronous=FULL, checks it and reads it.
  // The file and its -wal/-shm are owner-only (0600). A key index that disagrees with its table is
  // rebuilt in place (see PrefsIntegrity).
  static OpenResult Open(const std::filesystem::path& file);

  // A save is Begin, the row changes, Commit; Rollback after any failure. All return false on
  // failure, with the reason in LastError(). Keys and texts are bound, never part of the SQL.
  bool Begin();
  bool Put(std::string_view key, const PrefValue& value);
  bool Remove(std::string_view key);
  bool RemoveAll();
  bool Commit();
  void Rollback();
  std::string LastError() const;

 private:
  PrefsDatabase() = default;
  static OpenResult OpenReadOnly(const std::filesystem::path& file, const std::string& why);
  bool Prepare();
  bool Run(sqlite3_stmt* statement);

  SqliteConnection db_;  // declared first: statements are finalised before the connection closes
  SqliteStatement begin_, commit_, rollback_, put_, remove_, removeAll_;
};

}  // namespace engine
