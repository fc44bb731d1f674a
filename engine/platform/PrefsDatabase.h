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
#include "engine/platform/SqlDatabase.h"

namespace engine {

class PrefsDatabase {
 public:
  using OpenStatus = SqlDatabase::OpenStatus;
  struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;                                   // for the log, when not Ok (or rebuilt)
    std::unique_ptr<PrefsDatabase> database;              // set when Ok
    std::vector<std::pair<std::string, PrefValue>> rows;  // in written order, when Ok or ReadOnly
    bool rebuiltIndex = false;                            // Ok after rebuilding a broken key index
    int duplicatesDropped = 0;                            // rows of a key stored twice, dropped
  };

  // Opens (creating if missing) FILE with SqlDatabase's guarantees, checks it and reads it. A key
  // index that disagrees with its table is rebuilt in place (see PrefsIntegrity).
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
  bool Prepare(SqlDatabase& db);

  std::unique_ptr<SqlDatabase> db_;  // first: the statements below are finalised before it closes
  SqlStatement put_, remove_, removeAll_;
};

}  // namespace engine
