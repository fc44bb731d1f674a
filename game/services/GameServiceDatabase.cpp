/*
 * Stores scores, achievements and the profile in SQLite through one connection and statements
 * prepared once at opening. OpenFile and OpenMemory build an empty object, and the setup step from
 * Steps creates the tables, adds a newer column and prepares the statements on the connection
 * being opened. Adopt then moves that connection into the object, or drops the object when opening
 * failed. Later reads and writes reuse those statements, and the queries finish theirs before
 * returning.
 */
#include "services/GameServiceDatabase.h"

#include <algorithm>

namespace {

// IMMEDIATE takes the write lock at the start, so another connection can't write between these
// statements. IF NOT EXISTS lets the batch run again on a file that has the tables. The replay
// column isn't here: a new table gets it from the ALTER TABLE in Steps, like an old one.
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT NOT NULL, score INTEGER NOT NULL, at TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS leaderboard_best ON leaderboard(board, score DESC);"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, state INTEGER NOT NULL, "
    "percent REAL NOT NULL, at TEXT);"
    "CREATE TABLE IF NOT EXISTS profile(name TEXT PRIMARY KEY, created TEXT NOT NULL, last_sign_in TEXT NOT "
    "NULL);"
    "COMMIT;";

}  // namespace

// The step holds a reference to `database`, so that object must outlive the opening and stay at
// its address; the callers keep it on the heap.
engine::SqlDatabase::OpenSteps GameServiceDatabase::Steps(GameServiceDatabase& database) {
  engine::SqlDatabase::OpenSteps steps;
  steps.setup = [&database](engine::SqlDatabase& db, std::string& why) {
    if (!db.Exec(kSchema)) {
      // The message is copied before the rollback, which is another call on the connection and
      // could replace it. The rollback is needed because a failure after BEGIN can leave the
      // transaction open.
      why = db.LastError();
      db.Rollback();
      return false;
    }
    // Files from before scores kept their recordings gain the column; their scores have none.
    if (!db.Prepare("SELECT replay FROM leaderboard LIMIT 0") &&
        !db.Exec("ALTER TABLE leaderboard ADD COLUMN replay TEXT")) {
      why = db.LastError();
      return false;
    }
    // Tables of the same names but another shape (mended by hand) cannot take our statements.
    if (!database.Prepare(db)) {
      why = "unexpected layout: " + db.LastError();
      return false;
    }
    return true;
  };
  return steps;
}

std::unique_ptr<GameServiceDatabase> GameServiceDatabase::OpenFile(const std::filesystem::path& file,
                                                                   std::string& reason) {
  std::unique_ptr<GameServiceDatabase> database(new GameServiceDatabase());
  engine::SqlDatabase::Opened opened = engine::SqlDatabase::OpenFile(file, Steps(*database));
  return Adopt(std::move(opened), std::move(database), reason);
}

std::unique_ptr<GameServiceDatabase> GameServiceDatabase::OpenMemory(std::string& reason) {
  std::unique_ptr<GameServiceDatabase> database(new GameServiceDatabase());
  engine::SqlDatabase::Opened opened = engine::SqlDatabase::OpenMemory(Steps(*database));
  return Adopt(std::move(opened), std::move(database), reason);
}

std::unique_ptr<GameServiceDatabase> GameServiceDatabase::Adopt(engine::SqlDatabase::Opened opened,
                                                                std::unique_ptr<GameServiceDatabase> database,
                                                                std::string& reason) {
  if (opened.status != engine::SqlDatabase::OpenStatus::Ok) {
    reason = opened.reason.empty() ? "cannot be opened" : opened.reason;
    return nullptr;
  }
  // The statements were prepared on this connection during setup, so the object has to own it for
  // as long as they are used.
  database->db_ = std::move(opened.database);
  return database;
}

bool GameServiceDatabase::Prepare(engine::SqlDatabase& db) {
  addScore_ = db.Prepare("INSERT INTO leaderboard(board, score, at, replay) VALUES(?1, ?2, ?3, ?4)");
  topScores_ = db.Prepare(
      "SELECT score, at, ifnull(replay, '') FROM leaderboard WHERE board = ?1 ORDER BY score DESC, rowid ASC "
      "LIMIT ?2");
  replayNames_ =
      db.Prepare("SELECT DISTINCT replay FROM leaderboard WHERE replay IS NOT NULL AND replay <> ''");
  // The right-hand sides see the row as it was before the update, so `at` is decided by the old
  // state whatever the order. Stored (1, 40, A) merged with a report of (2, 30, B) gives (2, 40,
  // B).
  mergeAchievement_ = db.Prepare(
      "INSERT INTO achievements(id, state, percent, at) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(id) DO UPDATE SET "
      "at = CASE WHEN excluded.state > achievements.state THEN excluded.at ELSE achievements.at END, "
      "state = max(achievements.state, excluded.state), "
      "percent = max(achievements.percent, excluded.percent)");
  findAchievement_ = db.Prepare("SELECT state, percent, at FROM achievements WHERE id = ?1");
  // ?2 fills both dates for a new name; a later sign-in changes last_sign_in and keeps created.
  touchProfile_ = db.Prepare(
      "INSERT INTO profile(name, created, last_sign_in) VALUES(?1, ?2, ?2) "
      "ON CONFLICT(name) DO UPDATE SET last_sign_in = excluded.last_sign_in");
  return addScore_ && topScores_ && replayNames_ && mergeAchievement_ && findAchievement_ && touchProfile_;
}

bool GameServiceDatabase::AddScore(std::string_view board, std::int64_t score, std::string_view at,
                                   std::string_view replay) {
  return addScore_.Bind(1, board).Bind(2, score).Bind(3, at).Bind(4, replay).Run();
}

std::set<std::string> GameServiceDatabase::ReplayNames() const {
  std::set<std::string> out;
  while (replayNames_.Next()) out.insert(replayNames_.Text(0));
  replayNames_.Finish();
  return out;
}

bool GameServiceDatabase::MergeAchievement(std::string_view id, AchievementState state, double percent,
                                           std::string_view at) {
  return mergeAchievement_.Bind(1, id).Bind(2, static_cast<int>(state)).Bind(3, percent).Bind(4, at).Run();
}

bool GameServiceDatabase::TouchProfile(std::string_view name, std::string_view at) {
  return touchProfile_.Bind(1, name).Bind(2, at).Run();
}

std::vector<ScoreEntry> GameServiceDatabase::TopScores(std::string_view board, int count) const {
  std::vector<ScoreEntry> out;
  // SQLite takes a negative LIMIT as no limit, so -1 would return the whole board.
  if (count <= 0) return out;
  topScores_.Bind(1, board).Bind(2, count);
  while (topScores_.Next()) out.push_back({topScores_.Int64(0), topScores_.Text(1), topScores_.Text(2)});
  topScores_.Finish();
  return out;
}

std::optional<GameServiceDatabase::Achievement> GameServiceDatabase::FindAchievement(
    std::string_view id) const {
  std::optional<Achievement> out;
  findAchievement_.Bind(1, id);
  if (findAchievement_.Next()) {
    // A row mended by hand may hold anything: keep the state among the three we know.
    const int state = static_cast<int>(std::clamp<std::int64_t>(findAchievement_.Int64(0), 0, 2));
    // The values are copied out before Finish resets the statement. A stored state of 7 becomes
    // Unlocked and -1 becomes Hidden, while percent is passed on as read.
    out =
        Achievement{static_cast<AchievementState>(state), findAchievement_.Real(1), findAchievement_.Text(2)};
  }
  findAchievement_.Finish();
  return out;
}

std::string GameServiceDatabase::LastError() const {
  return db_->LastError();
}
