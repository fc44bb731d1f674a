#pragma once
// One SQLite connection to a file that holds the player's data, opened with the guarantees every user
// of that file needs: a busy timeout (the store and the game service share the file), owner-only files
// (also while SQLite creates them), integrity_check before anything is written, WAL with
// synchronous=FULL, and a damaged file left exactly as it was found, for the caller to move aside.
// The only way into SQLite outside engine/platform.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SqlStatement.h"

struct sqlite3;

namespace engine {

class SqlDatabase {
 public:
  enum class OpenStatus {
    Ok,
    Damaged,     // not a database, fails integrity_check, unreadable or of another layout: move it aside
    Failed,      // could not be opened for a reason that says nothing about the file (busy, I/O...)
    ReadOnly,    // this user may read it but not write it (or its folder): a read-only connection
    Unreadable,  // this user may not read it (another user's file): left alone, nothing read
  };
  struct Opened {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;                     // for the log, when not Ok (or when mended)
    std::unique_ptr<SqlDatabase> database;  // Ok: read-write; ReadOnly: read-only, already checked
    bool mended = false;                    // Ok after `mend` repaired what the check found
  };
  // What a user of the file adds to the open; every step is optional.
  struct OpenSteps {
    // Findings of integrity_check that `mend` repairs in place (and that a read-only reader may read
    // past). `mend` returns an SQLite result code, 0 when done; the file is checked again after it.
    std::function<bool(const std::vector<std::string>& findings)> mendable;
    std::function<int(SqlDatabase&)> mend;
    // Tables, first reads and statements, before the file's journal is switched to WAL. False when
    // the file cannot be used; `reason` (or LastError()) says why. Damaged when the file existed
    // and the failure was not circumstantial.
    std::function<bool(SqlDatabase&, std::string& reason)> setup;
  };

  // FILE, created if missing. Nothing but a mend is written before the checks and `setup` pass.
  static Opened OpenFile(const std::filesystem::path& file, const OpenSteps& steps);
  // A private database in memory, for when no file can be used.
  static Opened OpenMemory(const OpenSteps& steps);

  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  // Null (and LastError() says why) when SQL does not compile against this file's tables.
  SqlStatement Prepare(const char* sql);
  // Statements without values only.
  bool Exec(const char* sql);

  // BEGIN IMMEDIATE, COMMIT, and ROLLBACK (when a transaction is open).
  bool Begin();
  bool Commit();
  void Rollback();

  std::string LastError() const;
  int LastErrorCode() const;
  // For engine/platform's own checks and mends that need the C API.
  sqlite3* Handle() const { return db_; }

 private:
  explicit SqlDatabase(sqlite3* db) : db_(db) {}
  static Opened OpenReadOnly(const std::filesystem::path& file, const std::string& why,
                             const OpenSteps& steps);
  static Opened Finish(std::unique_ptr<SqlDatabase> database, bool existed, const OpenSteps& steps);
  bool PrepareTransactions();

  sqlite3* db_ = nullptr;
  SqlStatement begin_, commit_, rollback_;  // finalised before the connection closes (destructor)
};

}  // namespace engine
