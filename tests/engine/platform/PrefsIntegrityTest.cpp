// A key index that disagrees with its table: the check on open finds it, the index is rebuilt in
// place with every row kept, and a key the broken index let in twice keeps the row written last.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PrefsIntegrity.h"
#include "engine/platform/PrefsStore.h"
#include "tests/engine/platform/SqliteProbe.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::SqliteProbe;
using testing::TempDir;

// Builds a database whose key index lacks one row, using SQLite directly, and looks at the file
// past the store's own view of it.
class PrefsIntegrityTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / PrefsStore::kFileName; }

  // A store with three keys whose key index then loses the entry of "LevelData": the index of a
  // shadow table holding only the other two rows is swapped in, as a torn write could leave it.
  void WriteFileWithLevelDataMissingFromTheIndex() {
    {
      // The block destroys the store, so its values are written and the file is closed before
      // SQLite opens it below.
      PrefsStore store;
      ASSERT_TRUE(store.Open(dir_.path()));
      store.SetInt("Coins", 5);
      store.SetString("LevelData", "old");
      store.SetString("Update1", "UpdatePlayerPref");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Takes db by reference because the connection is closed and opened again further down, and
    // later calls must use the new one.
    auto exec = [&db](const std::string& sql) {
      char* error = nullptr;
      const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
      EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
      sqlite3_free(error);
    };
    // The rowid is copied as well because an index entry consists of the key and the rowid of its
    // row. The entries of the shadow index therefore fit the rows of prefs too, and only the one
    // for LevelData is absent.
    exec(
        "CREATE TABLE shadow(key TEXT PRIMARY KEY, value);"
        "INSERT INTO shadow(rowid, key, value) SELECT rowid, key, value FROM prefs WHERE key <> "
        "'LevelData';");
    auto rootOf = [db](const char* name) {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &statement, nullptr);
      sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
      // A name that is not found gives 0, which is never a valid root page and is caught by the
      // checks below.
      const int root = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
      sqlite3_finalize(statement);
      return root;
    };
    // SQLite gives the index behind a PRIMARY KEY this kind of automatic name.
    const int prefsIndex = rootOf("sqlite_autoindex_prefs_1");
    const int shadowIndex = rootOf("sqlite_autoindex_shadow_1");
    ASSERT_GT(prefsIndex, 0);
    ASSERT_GT(shadowIndex, 0);
    // SQLite refuses ordinary updates of its schema table unless this is on.
    exec("PRAGMA writable_schema=ON");
    // The two root pages are exchanged, not just one overwritten, so each index tree still has an
    // owner. Otherwise the pages of the old index would belong to nothing, and the check would
    // report more than index entries.
    exec("UPDATE sqlite_schema SET rootpage = " + std::to_string(shadowIndex) +
         " WHERE name = 'sqlite_autoindex_prefs_1'");
    exec("UPDATE sqlite_schema SET rootpage = " + std::to_string(prefsIndex) +
         " WHERE name = 'sqlite_autoindex_shadow_1'");
    // The open connection still works with the schema it read earlier. A new one reads the
    // exchanged root pages, so DROP TABLE frees the full index now belonging to shadow and leaves
    // the short one to prefs.
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    exec("DROP TABLE shadow");
    sqlite3_close(db);
    std::vector<std::string> findings;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(IntegrityFindings(db, findings), SQLITE_OK);
    sqlite3_close(db);
    // Makes sure that the setup produced just the damage meant here. An ASSERT in a helper ends
    // only the helper; the calling test goes on.
    ASSERT_TRUE(OnlyIndexEntriesWrong(findings)) << (findings.empty() ? "" : findings[0]);
  }
  // What a save through the broken index did: a second "LevelData" row instead of an update.
  void SaveThroughTheBrokenIndex(const char* text) {
    SqliteProbe probe(File());
    // The conflict is looked up in the index, which has no entry for LevelData, so the statement
    // inserts a row where it would normally update one: 3 rows become 4.
    ASSERT_TRUE(probe.Exec((std::string("INSERT INTO prefs(key, value) VALUES('LevelData', '") + text +
                            "') ON CONFLICT(key) DO UPDATE SET value = excluded.value")
                               .c_str()));
    ASSERT_EQ(TableRows(), 4) << "the broken index let the key in twice";
  }
  // Rows of the table itself, past its index (a plain count(*) reads the index).
  int TableRows() const {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Stays -1 if any step fails, which no expected count equals. Finalize and close run on every
    // path and accept null.
    int rows = -1;
    if (sqlite3_open(File().c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs NOT INDEXED", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      rows = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
  }
  static bool FileIsSound(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> findings;
    // Uses a connection of its own, so the answer comes from the file and not from a store's
    // memory. A file that cannot be opened or checked counts as not sound.
    const bool ok =
        sqlite3_open(file.c_str(), &db) == SQLITE_OK && IntegrityFindings(db, findings) == SQLITE_OK;
    sqlite3_close(db);
    return ok && IsSound(findings);
  }

  TempDir dir_;
};

TEST_F(PrefsIntegrityTest, ABrokenIndexIsRebuiltKeepingEveryRow) {
  WriteFileWithLevelDataMissingFromTheIndex();
  Log::Capture log;
  PrefsStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_TRUE(FileIsSound(File()));
  EXPECT_EQ(store.GetInt("Coins"), 5);
  EXPECT_EQ(store.GetString("LevelData"), "old");
  EXPECT_EQ(store.GetString("Update1"), "UpdatePlayerPref");
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    // A result of 0 means that the name starts with this text, which lets SQLite's side files
    // through.
    EXPECT_EQ(entry.path().filename().string().rfind("prefs.sqlite3", 0), 0u);
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << "nothing moved aside";
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("rebuilt the key index of " + File().string()), std::string::npos)
      << log.Lines()[0].text;

  // Saves update the one row again: progress no longer reverts at the next start.
  store.SetString("LevelData", "new");
  // Goes through the rebuilt index: the key is found and its row updated, so the count below stays
  // at 3. With the broken index it would have become 4.
  ASSERT_TRUE(store.Save());
  store.Close();
  EXPECT_EQ(TableRows(), 3);
  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(dir_.path()));
  EXPECT_EQ(reopened.GetString("LevelData"), "new");
}

TEST_F(PrefsIntegrityTest, AKeyFoundTwiceKeepsTheRowWrittenLast) {
  WriteFileWithLevelDataMissingFromTheIndex();
  SaveThroughTheBrokenIndex("new");
  PrefsStore store;
  ASSERT_TRUE(store.Open(dir_.path()));
  EXPECT_EQ(store.GetString("LevelData"), "new");
  EXPECT_EQ(store.GetInt("Coins"), 5);
  // Closed first, so the checks below read what the store left in the file.
  store.Close();
  EXPECT_TRUE(FileIsSound(File()));
  // Of the 4 rows the one holding "old" is gone; the three keys have one row each again.
  EXPECT_EQ(TableRows(), 3);
  SqliteProbe probe(File());
  EXPECT_EQ(probe.TextOf("LevelData"), "new");
  EXPECT_EQ(probe.TypeOf("Coins"), SQLITE_INTEGER) << "rows keep their types through the rebuild";
}

TEST(PrefsIntegrityFindingsTest, OnlyIndexEntryFindingsCountAsMendable) {
  struct Case {
    std::vector<std::string> findings;
    bool mendable;
  };
  // A single finding of another kind is enough to refuse the whole list, as the fourth case shows
  // with its bad page next to a missing entry. A clean "ok" and an empty list are not mendable
  // either, since they name no index entry to mend.
  const Case cases[] = {
      {{"ok"}, false},
      {{"row 2 missing from index sqlite_autoindex_prefs_1",
        "wrong # of entries in index sqlite_autoindex_prefs_1"},
       true},
      {{"non-unique entry in index sqlite_autoindex_prefs_1"}, true},
      {{"row 2 missing from index sqlite_autoindex_prefs_1", "Page 4: btreeInitPage() returns error code 11"},
       false},
      {{"*** in database main ***", "Tree 2 page 3 cell 0: invalid page number 9"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.findings.empty() ? "(none)" : c.findings.back());
    EXPECT_EQ(OnlyIndexEntriesWrong(c.findings), c.mendable);
  }
}

}  // namespace
}  // namespace engine
