#pragma once
// The open-time check of prefs.sqlite3 and the one mend it allows itself: a key index that
// disagrees with its table (an entry missing, surplus or repeated) is rebuilt from the table, which
// holds every row. Anything else wrong is damage, for the caller to move aside.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace engine {

// integrity_check's findings, one per line; just "ok" when the file is sound. Compares every index
// with its table, which quick_check does not (the file is small, so the full check is cheap).
int IntegrityFindings(sqlite3* db, std::vector<std::string>& findings);
bool IsSound(const std::vector<std::string>& findings);
// Whether each finding is about an index's entries only, which a rebuild of the index mends.
bool OnlyIndexEntriesWrong(const std::vector<std::string>& findings);

// Rebuilds the index of prefs in place (REINDEX) in one transaction, keeping every row. A key that
// a broken index let in twice keeps its row written last (the highest rowid), as a sound index would
// have updated that row in place. Returns an SQLite code; on failure nothing is changed.
int RebuildKeyIndex(sqlite3* db, int& duplicatesDropped);

}  // namespace engine
