/*
 * Opens an existing preferences database on its own connection and reads or changes the prefs
 * table with plain SQL, independent of the store under test. Lookups by key go through one query
 * helper that hands the found row to a callback; each call prepares and finalizes its own
 * statement. Check ok() after construction, since a failed open leaves no connection.
 */
#pragma once
// A second connection to a preferences file, to see what really reached the disk.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::testing {

class SqliteProbe {
 public:
  explicit SqliteProbe(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and it must still be closed.
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~SqliteProbe() { sqlite3_close(db_); }
  // A copy would close the same connection twice.
  SqliteProbe(const SqliteProbe&) = delete;
  SqliteProbe& operator=(const SqliteProbe&) = delete;

  bool ok() const { return db_ != nullptr; }

  // SQLITE_INTEGER, SQLITE_TEXT...; nullopt when the key has no row.
  std::optional<int> TypeOf(std::string_view key) const {
    std::optional<int> type;
    // The type is read before any conversion, because asking for text first could change what
    // SQLite reports.
    Query(key, [&](sqlite3_stmt* row) { type = sqlite3_column_type(row, 0); });
    return type;
  }
  std::optional<std::string> TextOf(std::string_view key) const {
    std::optional<std::string> text;
    Query(key, [&](sqlite3_stmt* row) {
      // Copied while the row is still valid. The byte count keeps zero bytes inside the text, and
      // asking for it after the text gives the length in that encoding.
      text = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                         static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
    return text;
  }
  int RowCount() const {
    // Stays -1 when the query fails, for instance without a table, so failure differs from an
    // empty table's 0.
    int count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      count = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return count;
  }
  bool Exec(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  template <class OnRow>
  void Query(std::string_view key, OnRow onRow) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) onRow(statement);
    }
    // Also ends the read, so the probe holds no lock while the store writes.
    sqlite3_finalize(statement);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace engine::testing
