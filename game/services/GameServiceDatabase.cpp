#include "services/GameServiceDatabase.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

constexpr int kBusyTimeoutMs = 2000;

// Only statements without values go through here.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The first text of the first row of a statement (the pragmas).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  engine::SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  out.clear();
  bool first = true;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!first) continue;
    first = false;
    if (const unsigned char* text = sqlite3_column_text(statement.get(), 0)) out = reinterpret_cast<const char*>(text);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC: the caller's text outlives the step, and Run() clears the bindings afterwards.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Our rows hold the player's results: owner-only, as the preference store keeps the file.
void MakeOwnerOnly(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    chmod(side.c_str(), 0600);
  }
}

constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT NOT NULL, score INTEGER NOT NULL, at TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS leaderboard_best ON leaderboard(board, score DESC);"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, state INTEGER NOT NULL, "
    "percent REAL NOT NULL, at TEXT);"
    "CREATE TABLE IF NOT EXISTS profile(name TEXT PRIMARY KEY, created TEXT NOT NULL, last_sign_in TEXT NOT NULL);"
    "COMMIT;";

}  // namespace

std::unique_ptr<GameServiceDatabase> GameServiceDatabase::OpenFile(const std::filesystem::path& file,
                                                                   std::string& reason) {
  auto database = Open(file.c_str(), true, reason);
  if (database) MakeOwnerOnly(file);
  return database;
}

std::unique_ptr<GameServiceDatabase> GameServiceDatabase::OpenMemory(std::string& reason) {
  return Open(":memory:", false, reason);
}

std::unique_ptr<GameServiceDatabase> GameServiceDatabase::Open(const char* name, bool checkFirst,
                                                               std::string& reason) {
  std::unique_ptr<GameServiceDatabase> database(new GameServiceDatabase());
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  database->db_.reset(raw);
  if (rc != SQLITE_OK) {
    reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3* db = raw;
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  auto failed = [&](int code) {
    reason = sqlite3_errmsg(db);
    if (reason.empty() || reason == "not an error") reason = sqlite3_errstr(code);
    Exec(db, "ROLLBACK");
    return nullptr;
  };
  if (checkFirst) {
    // Closing must not checkpoint or remove a -wal that came with a damaged file: it stays as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string check;
    if (const int code = QueryText(db, "PRAGMA quick_check", check); code != SQLITE_OK) return failed(code);
    if (check != "ok") {
      reason = "quick_check: " + check;
      return nullptr;
    }
    if (const int code = QueryText(db, "PRAGMA journal_mode=WAL", check); code != SQLITE_OK) return failed(code);
    if (const int code = Exec(db, "PRAGMA synchronous=FULL"); code != SQLITE_OK) return failed(code);
  }
  if (const int code = Exec(db, kSchema); code != SQLITE_OK) return failed(code);
  // Tables of the same names but another shape (mended by hand) cannot take our statements.
  if (!database->Prepare()) {
    reason = std::string("unexpected layout: ") + sqlite3_errmsg(db);
    return nullptr;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return database;
}

bool GameServiceDatabase::Prepare() {
  auto prepare = [&](engine::SqliteStatement& into, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    into.reset(raw);
    return rc == SQLITE_OK;
  };
  return prepare(addScore_, "INSERT INTO leaderboard(board, score, at) VALUES(?1, ?2, ?3)") &&
         prepare(topScores_,
                 "SELECT score, at FROM leaderboard WHERE board = ?1 ORDER BY score DESC, rowid ASC LIMIT ?2") &&
         prepare(mergeAchievement_,
                 "INSERT INTO achievements(id, state, percent, at) VALUES(?1, ?2, ?3, ?4) "
                 "ON CONFLICT(id) DO UPDATE SET "
                 "at = CASE WHEN excluded.state > achievements.state THEN excluded.at ELSE achievements.at END, "
                 "state = max(achievements.state, excluded.state), "
                 "percent = max(achievements.percent, excluded.percent)") &&
         prepare(findAchievement_, "SELECT state, percent, at FROM achievements WHERE id = ?1") &&
         prepare(touchProfile_,
                 "INSERT INTO profile(name, created, last_sign_in) VALUES(?1, ?2, ?2) "
                 "ON CONFLICT(name) DO UPDATE SET last_sign_in = excluded.last_sign_in");
}

bool GameServiceDatabase::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool GameServiceDatabase::AddScore(std::string_view board, std::int64_t score, std::string_view at) {
  sqlite3_stmt* s = addScore_.get();
  BindText(s, 1, board);
  sqlite3_bind_int64(s, 2, score);
  BindText(s, 3, at);
  return Run(s);
}

bool GameServiceDatabase::MergeAchievement(std::string_view id, AchievementState state, double percent,
                                           std::string_view at) {
  sqlite3_stmt* s = mergeAchievement_.get();
  BindText(s, 1, id);
  sqlite3_bind_int(s, 2, static_cast<int>(state));
  sqlite3_bind_double(s, 3, percent);
  BindText(s, 4, at);
  return Run(s);
}

bool GameServiceDatabase::TouchProfile(std::string_view name, std::string_view at) {
  sqlite3_stmt* s = touchProfile_.get();
  BindText(s, 1, name);
  BindText(s, 2, at);
  return Run(s);
}

std::vector<ScoreEntry> GameServiceDatabase::TopScores(std::string_view board, int count) const {
  std::vector<ScoreEntry> out;
  if (count <= 0) return out;
  sqlite3_stmt* s = topScores_.get();
  BindText(s, 1, board);
  sqlite3_bind_int(s, 2, count);
  while (sqlite3_step(s) == SQLITE_ROW) out.push_back({sqlite3_column_int64(s, 0), ColumnText(s, 1)});
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return out;
}

std::optional<GameServiceDatabase::Achievement> GameServiceDatabase::FindAchievement(std::string_view id) const {
  std::optional<Achievement> out;
  sqlite3_stmt* s = findAchievement_.get();
  BindText(s, 1, id);
  if (sqlite3_step(s) == SQLITE_ROW) {
    // A row mended by hand may hold anything: keep the state among the three we know.
    const int state = std::clamp(sqlite3_column_int(s, 0), 0, 2);
    out = Achievement{static_cast<AchievementState>(state), sqlite3_column_double(s, 1), ColumnText(s, 2)};
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return out;
}

std::string GameServiceDatabase::LastError() const { return sqlite3_errmsg(db_.get()); }
