/*
 * Exercises the SQLite wrapper directly: opening a file or a memory database with a setup step,
 * then preparing, binding and running statements inside transactions. The file tests check
 * permissions and that a damaged file is reported and left alone; the memory test follows one
 * insert through rollback and commit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/platform/SqlDatabase.h"
#include "engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

mode_t ModeOf(const std::filesystem::path& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lambda keeps the pointer, not a copy of the text, so pass a string literal or something else
// that outlives the opening.
SqlDatabase::OpenSteps WithTable(const char* sql) {
  SqlDatabase::OpenSteps steps;
  steps.setup = [sql](SqlDatabase& db, std::string&) { return db.Exec(sql); };
  return steps;
}

// Every user of the file gets the same guarantees, not only the preference store.
TEST(SqlDatabaseTest, AFileItCreatesIsOwnerOnlyWhateverTheUmask) {
  TempDir dir;
  // A zero mask removes no permission bits, so 0600 has to come from OpenFile itself. The mask
  // belongs to the whole process and is put back before any assertion can leave the test.
  const mode_t previous = umask(0);
  SqlDatabase::Opened opened = SqlDatabase::OpenFile(dir / "data.sqlite3", WithTable("CREATE TABLE t(x)"));
  umask(previous);
  ASSERT_EQ(opened.status, SqlDatabase::OpenStatus::Ok) << opened.reason;
  // Writes through the open connection, so that the -wal file exists when its mode is checked.
  ASSERT_TRUE(opened.database->Exec("INSERT INTO t VALUES(1)"));
  EXPECT_EQ(ModeOf(dir / "data.sqlite3"), 0600u);
  EXPECT_EQ(ModeOf(dir / "data.sqlite3-wal"), 0600u);
}

TEST(SqlDatabaseTest, AFileThatIsNoDatabaseIsDamagedAndLeftAsFound) {
  TempDir dir;
  const std::string garbage(4096, 'x');
  std::ofstream(dir / "data.sqlite3", std::ios::binary) << garbage;
  SqlDatabase::Opened opened = SqlDatabase::OpenFile(dir / "data.sqlite3", WithTable("CREATE TABLE t(x)"));
  EXPECT_EQ(opened.status, SqlDatabase::OpenStatus::Damaged);
  EXPECT_FALSE(opened.database);
  EXPECT_FALSE(opened.reason.empty());
  // Comparing every byte shows that the setup step did not turn the garbage into a new database.
  EXPECT_EQ(Contents(dir / "data.sqlite3"), garbage);
}

TEST(SqlDatabaseTest, BoundTextsAreValuesAndARolledBackTransactionLeavesNothing) {
  SqlDatabase::Opened opened = SqlDatabase::OpenMemory(WithTable("CREATE TABLE t(x TEXT)"));
  ASSERT_EQ(opened.status, SqlDatabase::OpenStatus::Ok) << opened.reason;
  SqlDatabase& db = *opened.database;
  SqlStatement insert = db.Prepare("INSERT INTO t VALUES(?1)");
  // An aggregate without GROUP BY yields one row even for an empty table, so Next succeeds after
  // the rollback too and the count reads 0.
  SqlStatement count = db.Prepare("SELECT count(*), max(x) FROM t");
  ASSERT_TRUE(insert && count);

  ASSERT_TRUE(db.Begin());
  EXPECT_TRUE(insert.Bind(1, std::string_view("x'); DROP TABLE t; --")).Run());
  db.Rollback();
  ASSERT_TRUE(count.Next());
  EXPECT_EQ(count.Int64(0), 0);
  // Ends this read so that the same prepared statement can run again after the commit.
  EXPECT_TRUE(count.Finish());

  ASSERT_TRUE(db.Begin());
  EXPECT_TRUE(insert.Bind(1, std::string_view("x'); DROP TABLE t; --")).Run());
  ASSERT_TRUE(db.Commit());
  ASSERT_TRUE(count.Next());
  EXPECT_EQ(count.Int64(0), 1);
  EXPECT_EQ(count.Text(1), "x'); DROP TABLE t; --");
  EXPECT_TRUE(count.Finish());
  // The unknown column is found while preparing, so the statement tests false without being run.
  EXPECT_FALSE(db.Prepare("SELECT nothing FROM t"));
}

}  // namespace
}  // namespace engine
