/*
 * Asks SQLite whether the file is consistent, tells trouble in index entries from other damage,
 * and rebuilds the index of prefs out of its table. IntegrityFindings fills a list of text lines,
 * IsSound and OnlyIndexEntriesWrong judge that list, and RebuildKeyIndex suits only a file the
 * latter accepts, since it takes the table's rows as the truth. Its reads of prefs say NOT
 * INDEXED, so a wrong index cannot hide or repeat a row.
 */
#include "engine/platform/PrefsIntegrity.h"

#include <string_view>

#include "engine/platform/SqliteHandles.h"

namespace engine {
namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Reads the first column of the first row. A query that yields no row ends in SQLITE_DONE, which
// is turned into SQLITE_ERROR because callers take anything but SQLITE_OK as failure; `value` is
// then left as it was.
int ScalarInt(sqlite3* db, const char* sql, int& value) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  value = sqlite3_column_int(statement.get(), 0);
  return SQLITE_OK;
}

// The duplicate rows go with the truncation: a DELETE of single rows would first look each one up
// in the very index that is broken (and refuse), while an unconditional DELETE clears the table and
// its index together. The kept rows go back in their old order.
constexpr const char* kKeepLastOfEachKey =
    "CREATE TEMP TABLE prefs_kept AS SELECT key, value FROM prefs NOT INDEXED "
    "WHERE rowid IN (SELECT max(rowid) FROM prefs NOT INDEXED GROUP BY key) ORDER BY rowid;"
    "DELETE FROM prefs;"
    "INSERT INTO prefs(key, value) SELECT key, value FROM prefs_kept ORDER BY rowid;"
    "DROP TABLE prefs_kept;";

}  // namespace

int IntegrityFindings(sqlite3* db, std::vector<std::string>& findings) {
  findings.clear();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    // A NULL line becomes an empty finding, which matches neither "ok" nor an index message and so
    // counts as damage.
    findings.emplace_back(text != nullptr ? text : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsSound(const std::vector<std::string>& findings) {
  return findings.size() == 1 && findings[0] == "ok";
}

// One foreign line is enough to refuse the mend: "row 3 missing from index X" alone gives true,
// the same line beside a page error gives false. An empty list means the check reported nothing,
// so it gives false too.
bool OnlyIndexEntriesWrong(const std::vector<std::string>& findings) {
  if (findings.empty() || IsSound(findings)) return false;
  for (const std::string& finding : findings) {
    const bool missing =
        StartsWith(finding, "row ") && finding.find(" missing from index ") != std::string::npos;
    const bool count = StartsWith(finding, "wrong # of entries in index ");
    const bool repeated = StartsWith(finding, "non-unique entry in index ");
    if (!missing && !count && !repeated) return false;
  }
  return true;
}

int RebuildKeyIndex(sqlite3* db, int& duplicatesDropped) {
  duplicatesDropped = 0;
  // Takes the write lock before counting, so no other connection can change the rows between the
  // count and the rebuild. If this fails there is no transaction to roll back.
  if (int rc = Exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return rc;
  auto fail = [db](int rc) {
    Exec(db, "ROLLBACK");
    return rc;
  };
  // Rows with keys a, b, a give 3 - 2 = 1 duplicate.
  int rc = ScalarInt(db, "SELECT count(*) - count(DISTINCT key) FROM prefs NOT INDEXED", duplicatesDropped);
  if (rc != SQLITE_OK) return fail(rc);
  if (duplicatesDropped > 0 && (rc = Exec(db, kKeepLastOfEachKey)) != SQLITE_OK) return fail(rc);
  // Duplicates have to be gone by now: the key index is unique, and REINDEX fails on a repeated
  // key.
  if ((rc = Exec(db, "REINDEX prefs")) != SQLITE_OK) return fail(rc);
  if ((rc = Exec(db, "COMMIT")) != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

}  // namespace engine
