#include "engine/platform/PrefsDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "engine/platform/PrefsIntegrity.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 2000;

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

// The database and its side files hold the player's data: owner-only, also when an older run
// or the sqlite3 shell left them readable by others.
void MakeOwnerOnly(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) chmod(WithSuffix(file, suffix).c_str(), 0600);
}

// New files get 0600 while it lives (the umask is process-wide: the store is opened before any
// other thread creates files). SQLite creates the -wal and -shm lazily, with the mode of the
// database file, so a tight database file is what matters.
class OwnerOnlyUmask {
 public:
  OwnerOnlyUmask() : previous_(umask(077)) {}
  ~OwnerOnlyUmask() { umask(previous_); }
  OwnerOnlyUmask(const OwnerOnlyUmask&) = delete;
  OwnerOnlyUmask& operator=(const OwnerOnlyUmask&) = delete;

 private:
  mode_t previous_;
};

// Failures that say something about the moment (locked, disk full, out of memory), not about
// the file: the file is left where it is.
bool IsCircumstantial(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

std::string Describe(sqlite3* db, int code) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text.empty() ? sqlite3_errstr(code) : text;
}

// Runs a statement that returns at most one text row (the pragmas), giving that text.
int ExecForText(sqlite3* db, const char* sql, std::string& first) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  first.clear();
  bool haveRow = false;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!haveRow) {
      const unsigned char* text = sqlite3_column_text(statement.get(), 0);
      if (text != nullptr) first = reinterpret_cast<const char*>(text);
      haveRow = true;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ClampToInt(sqlite3_int64 value) {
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
bool ReadValue(sqlite3_stmt* row, PrefValue& out) {
  switch (sqlite3_column_type(row, 1)) {
    case SQLITE_INTEGER: out = ClampToInt(sqlite3_column_int64(row, 1)); return true;
    case SQLITE_FLOAT: out = ClampRealToInt(sqlite3_column_double(row, 1)); return true;
    case SQLITE_NULL: return false;
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      out = std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
      return true;
    }
  }
}

// Rows in the order they were written, past the key index (which a broken file may have wrong):
// where a key was let in twice, the reader keeps the row written last.
int ReadRows(sqlite3* db, std::vector<std::pair<std::string, PrefValue>>& rows) {
  sqlite3_stmt* raw = nullptr;
  int rc =
      sqlite3_prepare_v2(db, "SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid", -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    if (key == nullptr) continue;
    std::string name(key, static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
    PrefValue value;
    if (ReadValue(statement.get(), value)) rows.emplace_back(std::move(name), std::move(value));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why this user cannot write FILE where it is, or nullopt when it can: the file itself, its side
// files, and the folder that must take new side files.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& file) {
  if (access(file.c_str(), W_OK) != 0)
    return std::string("the file is read-only for this user: ") + std::strerror(errno);
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path side = WithSuffix(file, suffix);
    if (access(side.c_str(), F_OK) == 0 && access(side.c_str(), R_OK | W_OK) != 0) {
      return "its " + side.filename().string() + " is read-only for this user: " + std::strerror(errno);
    }
  }
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return std::string("its folder is read-only for this user: ") + std::strerror(errno);
  }
  return std::nullopt;
}

// A path as an SQLite file: URI, with the characters a URI reserves escaped.
std::string FileUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
  OpenResult result;
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  auto fail = [&](sqlite3* db, int code) {
    result.status = existed && !IsCircumstantial(code) ? OpenStatus::Damaged : OpenStatus::Failed;
    result.reason = Describe(db, code);
    result.rows.clear();
    return std::move(result);
  };

  if (existed) {
    // A file this user may not read or write (left by a run under another user, or in a read-only
    // folder) is not damaged: it is read at most, and never moved or written.
    if (access(file.c_str(), R_OK) != 0) {
      result.status = OpenStatus::Unreadable;
      result.reason = std::strerror(errno);
      return result;
    }
    if (std::optional<std::string> why = WhyNotWritable(file)) return OpenReadOnly(file, *why);
    MakeOwnerOnly(file);
  }
  std::unique_ptr<PrefsDatabase> database(new PrefsDatabase());
  {
    OwnerOnlyUmask umaskGuard;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->db_.reset(raw);
    if (rc != SQLITE_OK) return fail(raw, rc);
    sqlite3* db = raw;
    // SQLite falls back to reading what it may not write; such a file is opened read-only instead.
    if (existed && sqlite3_db_readonly(db, "main") == 1) {
      database.reset();
      return OpenReadOnly(file, "the file is read-only for this user");
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint a -wal into it nor delete
    // the -wal and -shm: a damaged file is moved aside together with them, as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string text;
    // Up to the read of the rows nothing is written to a file that has our table (but for the
    // rebuild of a broken index, in one transaction), so a damaged one is moved aside as it was
    // found. The first read fails on a file that is not a database.
    std::vector<std::string> findings;
    if (int code = IntegrityFindings(db, findings); code != SQLITE_OK) return fail(db, code);
    if (!IsSound(findings)) {
      const std::string first = "integrity_check: " + (findings.empty() ? std::string() : findings.front());
      if (!existed || !OnlyIndexEntriesWrong(findings)) {
        result.status = existed ? OpenStatus::Damaged : OpenStatus::Failed;
        result.reason = first;
        return result;
      }
      if (int code = RebuildKeyIndex(db, result.duplicatesDropped); code != SQLITE_OK) return fail(db, code);
      if (int code = IntegrityFindings(db, findings); code != SQLITE_OK) return fail(db, code);
      if (!IsSound(findings)) {
        result.status = OpenStatus::Damaged;
        result.reason = first;
        return result;
      }
      result.rebuiltIndex = true;
      result.reason = first;
    }
    if (int code = ExecForText(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", text);
        code != SQLITE_OK) {
      return fail(db, code);
    }
    if (int code = ReadRows(db, result.rows); code != SQLITE_OK) return fail(db, code);
    if (int code = ExecForText(db, "PRAGMA journal_mode=WAL", text); code != SQLITE_OK) return fail(db, code);
    if (int code = ExecForText(db, "PRAGMA synchronous=FULL", text); code != SQLITE_OK) return fail(db, code);
    // A table of another shape (columns renamed by hand, say) fails the read above or cannot
    // take our statements.
    if (!database->Prepare()) {
      result.status = existed ? OpenStatus::Damaged : OpenStatus::Failed;
      result.reason = "unexpected layout: " + Describe(db, sqlite3_errcode(db));
      result.rows.clear();
      return result;
    }
  }
  sqlite3_db_config(database->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  MakeOwnerOnly(file);
  result.status = OpenStatus::Ok;
  result.database = std::move(database);
  return result;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenReadOnly(const std::filesystem::path& file,
                                                      const std::string& why) {
  OpenResult result;
  result.status = OpenStatus::Unreadable;
  // Without a -wal beside it the file holds everything on its own and is read as it stands
  // (immutable), which creates no -wal or -shm next to it. A -wal left by a crash holds the last
  // saves and is read too, where SQLite can share it; else the file alone.
  const bool hasLog = access(WithSuffix(file, "-wal").c_str(), F_OK) == 0;
  const char* const withLog[] = {"?mode=ro", "?mode=ro&immutable=1"};
  const char* const alone[] = {"?mode=ro&immutable=1"};
  for (const char* options :
       hasLog ? std::span<const char* const>(withLog) : std::span<const char* const>(alone)) {
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(file) + options;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteConnection db(raw);
    if (rc != SQLITE_OK) {
      result.reason = Describe(raw, rc);
      continue;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    std::vector<std::string> findings;
    if (int code = IntegrityFindings(raw, findings); code != SQLITE_OK) {
      result.reason = Describe(raw, code);
      continue;
    }
    // A broken key index cannot be rebuilt here, but the rows are read past it all the same.
    if (!IsSound(findings) && !OnlyIndexEntriesWrong(findings)) {
      result.reason = "damaged, integrity_check: " + (findings.empty() ? std::string() : findings.front());
      return result;
    }
    std::vector<std::pair<std::string, PrefValue>> rows;
    if (int code = ReadRows(raw, rows); code != SQLITE_OK) {
      result.reason = Describe(raw, code);
      return result;
    }
    result.status = OpenStatus::ReadOnly;
    result.reason = why;
    result.rows = std::move(rows);
    return result;
  }
  return result;
}

bool PrefsDatabase::Prepare() {
  auto prepare = [&](SqliteStatement& into, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    into.reset(raw);
    return rc == SQLITE_OK;
  };
  return prepare(begin_, "BEGIN IMMEDIATE") && prepare(commit_, "COMMIT") && prepare(rollback_, "ROLLBACK") &&
         prepare(put_,
                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value") &&
         prepare(remove_, "DELETE FROM prefs WHERE key = ?1") && prepare(removeAll_, "DELETE FROM prefs");
}

bool PrefsDatabase::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  // The bound key and text belong to the caller; drop the pointers once the row is written.
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool PrefsDatabase::Begin() { return Run(begin_.get()); }
bool PrefsDatabase::Commit() { return Run(commit_.get()); }
bool PrefsDatabase::RemoveAll() { return Run(removeAll_.get()); }

void PrefsDatabase::Rollback() {
  if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
}

bool PrefsDatabase::Put(std::string_view key, const PrefValue& value) {
  sqlite3_stmt* statement = put_.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 2, *number);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Run(statement);
}

bool PrefsDatabase::Remove(std::string_view key) {
  sqlite3_bind_text(remove_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Run(remove_.get());
}

std::string PrefsDatabase::LastError() const { return sqlite3_errmsg(db_.get()); }

}  // namespace engine
