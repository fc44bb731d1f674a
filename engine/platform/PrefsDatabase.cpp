#include "engine/platform/PrefsDatabase.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/platform/PrefsIntegrity.h"

namespace engine {
namespace {

int ClampToInt(std::int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A real is cut to a whole number only inside the int range (a cast beyond it is undefined).
int ClampRealToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= INT_MAX) return INT_MAX;
  if (value <= INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A row mended by hand can hold any SQLite type; numbers count as integers, anything else
// that is not NULL as text.
bool ReadValue(const SqlStatement& row, PrefValue& out) {
  switch (row.TypeOf(1)) {
    case SqlStatement::ColumnType::Integer:
      out = ClampToInt(row.Int64(1));
      return true;
    case SqlStatement::ColumnType::Real:
      out = ClampRealToInt(row.Real(1));
      return true;
    case SqlStatement::ColumnType::Null:
      return false;
    default:
      out = row.Text(1);
      return true;
  }
}

// Rows in the order they were written, past the key index (which a broken file may have wrong):
// where a key was let in twice, the reader keeps the row written last.
bool ReadRows(SqlDatabase& db, std::vector<std::pair<std::string, PrefValue>>& rows) {
  SqlStatement select = db.Prepare("SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid");
  if (!select) return false;
  while (select.Next()) {
    if (select.TypeOf(0) == SqlStatement::ColumnType::Null) continue;
    PrefValue value;
    if (ReadValue(select, value)) rows.emplace_back(select.Text(0), std::move(value));
  }
  return select.Finish();
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
  OpenResult result;
  std::unique_ptr<PrefsDatabase> database(new PrefsDatabase());
  SqlDatabase::OpenSteps steps;
  steps.mendable = OnlyIndexEntriesWrong;
  steps.mend = [&](SqlDatabase& db) { return RebuildKeyIndex(db.Handle(), result.duplicatesDropped); };
  steps.setup = [&](SqlDatabase& db, std::string& why) {
    if (!db.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)")) return false;
    if (!ReadRows(db, result.rows)) return false;
    // A table of another shape (columns renamed by hand, say) fails the read above or cannot
    // take our statements.
    if (!database->Prepare(db)) {
      why = "unexpected layout: " + db.LastError();
      return false;
    }
    return true;
  };

  SqlDatabase::Opened opened = SqlDatabase::OpenFile(file, steps);
  result.status = opened.status;
  result.reason = opened.reason;
  result.rebuiltIndex = opened.mended;
  if (opened.status == OpenStatus::ReadOnly && !ReadRows(*opened.database, result.rows)) {
    result.status = OpenStatus::Unreadable;
    result.reason = opened.database->LastError();
  }
  if (result.status == OpenStatus::Ok) {
    database->db_ = std::move(opened.database);
    result.database = std::move(database);
  } else if (result.status != OpenStatus::ReadOnly) {
    result.rows.clear();
  }
  return result;
}

bool PrefsDatabase::Prepare(SqlDatabase& db) {
  put_ = db.Prepare(
      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  remove_ = db.Prepare("DELETE FROM prefs WHERE key = ?1");
  removeAll_ = db.Prepare("DELETE FROM prefs");
  return put_ && remove_ && removeAll_;
}

bool PrefsDatabase::Begin() {
  return db_->Begin();
}
bool PrefsDatabase::Commit() {
  return db_->Commit();
}
void PrefsDatabase::Rollback() {
  db_->Rollback();
}
bool PrefsDatabase::RemoveAll() {
  return removeAll_.Run();
}

bool PrefsDatabase::Put(std::string_view key, const PrefValue& value) {
  put_.Bind(1, key);
  if (const int* number = std::get_if<int>(&value)) {
    put_.Bind(2, *number);
  } else {
    put_.Bind(2, std::string_view(std::get<std::string>(value)));
  }
  return put_.Run();
}

bool PrefsDatabase::Remove(std::string_view key) {
  return remove_.Bind(1, key).Run();
}

std::string PrefsDatabase::LastError() const {
  return db_->LastError();
}

}  // namespace engine
