#pragma once
// Owning handles for the SQLite C API, so every early return closes what it opened.
#include <sqlite3.h>

#include <memory>

namespace engine {

struct SqliteCloser {
  // close_v2 waits for statements still alive instead of failing.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

}  // namespace engine
