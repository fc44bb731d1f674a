#include "engine/platform/SqlDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  if (text.empty() || text == "not an error") text = sqlite3_errstr(code);
  return text;
}

std::string FirstFinding(const std::vector<std::string>& findings) {
  return "integrity_check: " + (findings.empty() ? std::string() : findings.front());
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

SqlDatabase::~SqlDatabase() {
  begin_ = {};
  commit_ = {};
  rollback_ = {};
  // close_v2 waits for statements of others still alive instead of failing.
  sqlite3_close_v2(db_);
}

SqlDatabase::Opened SqlDatabase::OpenFile(const std::filesystem::path& file, const OpenSteps& steps) {
  Opened result;
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  auto fail = [&](sqlite3* db, int code) {
    result.status = existed && !IsCircumstantial(code) ? OpenStatus::Damaged : OpenStatus::Failed;
    result.reason = Describe(db, code);
    result.database.reset();
    return std::move(result);
  };

  if (existed) {
    // A pipe, a device or a link to nothing cannot hold a database (SQLite says only "disk I/O error"):
    // set aside like a damaged file. A link to a real file is followed.
    using std::filesystem::file_type;
    const file_type target = std::filesystem::status(file, ec).type();
    if (target == file_type::not_found || target == file_type::fifo || target == file_type::socket ||
        target == file_type::block || target == file_type::character) {
      result.status = OpenStatus::Damaged;
      result.reason = target == file_type::not_found ? "a link to a missing file" : "not a regular file";
      return result;
    }
    // A file this user may not read or write (left by a run under another user, or in a read-only
    // folder) is not damaged: it is read at most, and never moved or written.
    if (access(file.c_str(), R_OK) != 0) {
      result.status = OpenStatus::Unreadable;
      result.reason = std::strerror(errno);
      return result;
    }
    if (std::optional<std::string> why = WhyNotWritable(file)) return OpenReadOnly(file, *why, steps);
    MakeOwnerOnly(file);
  }
  {
    OwnerOnlyUmask umaskGuard;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    result.database.reset(new SqlDatabase(raw));
    if (rc != SQLITE_OK) return fail(raw, rc);
    sqlite3* db = raw;
    // SQLite falls back to reading what it may not write; such a file is opened read-only instead.
    if (existed && sqlite3_db_readonly(db, "main") == 1) {
      result.database.reset();
      return OpenReadOnly(file, "the file is read-only for this user", steps);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint a -wal into it nor delete
    // the -wal and -shm: a damaged file is moved aside together with them, as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Up to `setup` nothing is written to the file (but for a mend, in one transaction of its own),
    // so a damaged one is moved aside as it was found. The first read fails on a file that is not a
    // database.
    std::vector<std::string> findings;
    if (int code = IntegrityFindings(db, findings); code != SQLITE_OK) return fail(db, code);
    if (!IsSound(findings)) {
      const std::string first = FirstFinding(findings);
      if (!existed || !steps.mendable || !steps.mend || !steps.mendable(findings)) {
        result.status = existed ? OpenStatus::Damaged : OpenStatus::Failed;
        result.reason = first;
        result.database.reset();
        return result;
      }
      if (int code = steps.mend(*result.database); code != SQLITE_OK) return fail(db, code);
      if (int code = IntegrityFindings(db, findings); code != SQLITE_OK) return fail(db, code);
      if (!IsSound(findings)) {
        result.status = OpenStatus::Damaged;
        result.reason = first;
        result.database.reset();
        return result;
      }
      result.mended = true;
      result.reason = first;
    }
    if (!result.database->PrepareTransactions()) return fail(db, sqlite3_errcode(db));
    if (steps.setup) {
      std::string why;
      if (!steps.setup(*result.database, why)) {
        const int code = sqlite3_errcode(db);
        Opened failed = fail(db, code);
        if (!why.empty()) failed.reason = why;
        return failed;
      }
    }
    if (!result.database->Exec("PRAGMA journal_mode=WAL")) return fail(db, sqlite3_errcode(db));
    if (!result.database->Exec("PRAGMA synchronous=FULL")) return fail(db, sqlite3_errcode(db));
  }
  sqlite3_db_config(result.database->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  MakeOwnerOnly(file);
  result.status = OpenStatus::Ok;
  return result;
}

SqlDatabase::Opened SqlDatabase::OpenReadOnly(const std::filesystem::path& file, const std::string& why,
                                              const OpenSteps& steps) {
  Opened result;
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
    std::unique_ptr<SqlDatabase> database(new SqlDatabase(raw));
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
    // What a mend would repair cannot be mended here, but the reader reads past it all the same.
    if (!IsSound(findings) && !(steps.mendable && steps.mendable(findings))) {
      result.reason = "damaged, " + FirstFinding(findings);
      return result;
    }
    result.status = OpenStatus::ReadOnly;
    result.reason = why;
    result.database = std::move(database);
    return result;
  }
  return result;
}

SqlDatabase::Opened SqlDatabase::OpenMemory(const OpenSteps& steps) {
  Opened result;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SqlDatabase> database(new SqlDatabase(raw));
  if (rc != SQLITE_OK) {
    result.reason = Describe(raw, rc);
    return result;
  }
  std::string why;
  if (!database->PrepareTransactions() || (steps.setup && !steps.setup(*database, why))) {
    result.reason = why.empty() ? Describe(raw, sqlite3_errcode(raw)) : why;
    return result;
  }
  result.status = OpenStatus::Ok;
  result.database = std::move(database);
  return result;
}

bool SqlDatabase::PrepareTransactions() {
  begin_ = Prepare("BEGIN IMMEDIATE");
  commit_ = Prepare("COMMIT");
  rollback_ = Prepare("ROLLBACK");
  return begin_ && commit_ && rollback_;
}

SqlStatement SqlDatabase::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  SqlStatement statement(raw);
  if (rc != SQLITE_OK) return SqlStatement();
  return statement;
}

bool SqlDatabase::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlDatabase::Begin() {
  return begin_.Run();
}
bool SqlDatabase::Commit() {
  return commit_.Run();
}

void SqlDatabase::Rollback() {
  if (!sqlite3_get_autocommit(db_)) rollback_.Run();
}

std::string SqlDatabase::LastError() const {
  return Describe(db_, sqlite3_errcode(db_));
}
int SqlDatabase::LastErrorCode() const {
  return sqlite3_errcode(db_);
}

}  // namespace engine
