/*
 * Drives a preference store through set, save, close and reopen, and checks the outcome from two
 * sides: through the store's own getters and through a separate SQLite connection that sees only
 * what was committed. The usual path is to open the store on a fresh temporary folder, change
 * keys, save, then look again with a second store or a probe. The probe never creates the file, so
 * a store must have opened the folder first. One list of sample values feeds both the round trip
 * and the column type checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/PrefValue.h"
#include "engine/platform/PrefsStore.h"
#include "tests/engine/platform/SqliteProbe.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::SqliteProbe;
using testing::TempDir;

class PrefsStoreTest : public ::testing::Test {
 protected:
  // Matches only a store opened directly on dir_; tests that open a subfolder cannot use it.
  std::filesystem::path File() const { return dir_ / PrefsStore::kFileName; }

  // Declared before store_ so that it is destroyed after it: the store can still flush into the
  // folder before the folder is removed.
  TempDir dir_;
  PrefsStore store_;
};

// Keeps only the permission bits, so results compare directly with octal literals such as 0600. A
// failed stat gives 0, which no test expects, so a missing file fails the comparison.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

struct Sample {
  const char* key;
  PrefValue value;
};

// The kinds of values the game keeps: counters at their limits, switches, the progress JSON.
const std::vector<Sample>& Samples() {
  // Built once and kept for the whole run, so the returned reference stays valid. Keys must be
  // distinct, since one test expects as many entries as samples. The explicit length 3 keeps the
  // zero byte in "a\0b"; without it the string would end after "a".
  static const std::vector<Sample> samples = {
      {"Coins", 0},
      {"Negative", -1},
      {"Max", INT_MAX},
      {"Min", INT_MIN},
      {"Music", std::string("ON")},
      {"Empty", std::string()},
      {"Digits", std::string("42")},  // stays text: the column has no numeric affinity
      {"Unicode", std::string("Größe \xE2\x9C\x93")},
      {"WithNul", std::string("a\0b", 3)},
      {"LevelData", std::string(100000, 'x')},
      {"", 7},  // the empty key is a key like any other
  };
  return samples;
}

void Set(PrefsStore& store, const Sample& sample) {
  // get_if gives null when the variant does not hold an int, so the sample's own type picks the
  // setter.
  if (const int* number = std::get_if<int>(&sample.value))
    store.SetInt(sample.key, *number);
  else
    store.SetString(sample.key, std::get<std::string>(sample.value));
}

// Asks both getters about each key: the one matching the type must return the value, the other
// must fall back to the caller's default instead of converting. For "Digits", GetString gives "42"
// while GetInt gives 12345.
void ExpectHolds(const PrefsStore& store, const Sample& sample) {
  SCOPED_TRACE(sample.key);
  EXPECT_TRUE(store.HasKey(sample.key));
  if (const int* number = std::get_if<int>(&sample.value)) {
    // The default differs from every sample number, so a lost key cannot pass for a stored one.
    EXPECT_EQ(store.GetInt(sample.key, 12345), *number);
    EXPECT_EQ(store.GetString(sample.key, "default"), "default");
  } else {
    EXPECT_EQ(store.GetString(sample.key, "default"), std::get<std::string>(sample.value));
    EXPECT_EQ(store.GetInt(sample.key, 12345), 12345);
  }
}

TEST_F(PrefsStoreTest, ValuesRoundTripThroughSaveAndReopen) {
  // Capturing starts before the first Open, so the level check at the end covers opening, saving
  // and reopening alike.
  Log::Capture log;
  ASSERT_TRUE(store_.Open(dir_.path()));
  for (const Sample& sample : Samples()) Set(store_, sample);
  // Checked before the save as well as after reopening, so a failure shows whether memory or the
  // file lost the value.
  for (const Sample& sample : Samples()) ExpectHolds(store_, sample);
  ASSERT_TRUE(store_.Save());

  // The first store is still open here, so this one depends on what Save committed and not on a
  // flush at Close.
  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(dir_.path()));
  for (const Sample& sample : Samples()) ExpectHolds(reopened, sample);
  EXPECT_EQ(reopened.Entries().size(), Samples().size());
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Debug) << line.text;
}

TEST_F(PrefsStoreTest, OverwriteTypeChangeAndDeleteSurviveReopen) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 10);
  store_.SetInt("Shields", 2);
  store_.SetString("Sound", "ON");
  store_.SetInt("Gone", 1);
  ASSERT_TRUE(store_.Save());

  store_.SetInt("Coins", 25);
  store_.SetString("Shields", "two");  // the key now holds text
  store_.SetString("Sound", "OFF");
  store_.DeleteKey("Gone");
  // Deleting a key that was never set must neither fail the next save nor create a row.
  store_.DeleteKey("NeverThere");
  EXPECT_FALSE(store_.HasKey("Gone"));
  EXPECT_EQ(store_.GetInt("Gone", -5), -5);
  ASSERT_TRUE(store_.Save());

  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(dir_.path()));
  EXPECT_EQ(reopened.GetInt("Coins"), 25);
  EXPECT_EQ(reopened.GetString("Shields"), "two");
  // The old integer 2 must be gone: with text in the row, GetInt returns the default.
  EXPECT_EQ(reopened.GetInt("Shields", -1), -1);
  EXPECT_EQ(reopened.GetString("Sound"), "OFF");
  EXPECT_FALSE(reopened.HasKey("Gone"));
  EXPECT_FALSE(reopened.HasKey("NeverThere"));
}

// Here a pending delete and a new value for the same key meet in one save. If the store dropped
// the write because 1 equals the saved value, but still carried out the delete, the row would
// vanish.
TEST_F(PrefsStoreTest, DeleteThenSetAgainBeforeSaveKeepsTheNewValue) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 1);
  ASSERT_TRUE(store_.Save());
  store_.DeleteKey("Coins");
  store_.SetInt("Coins", 1);  // same value as on disk, but after a delete
  ASSERT_TRUE(store_.Save());
  store_.Close();
  SqliteProbe probe(File());
  EXPECT_EQ(probe.TypeOf("Coins"), SQLITE_INTEGER);
}

TEST_F(PrefsStoreTest, UnsavedWritesReachTheDiskOnlyWithSave) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 5);
  // Opened before the save and kept, so the same connection sees the file both without and with
  // the row.
  SqliteProbe probe(File());
  ASSERT_TRUE(probe.ok());
  EXPECT_EQ(probe.TypeOf("Coins"), std::nullopt);
  EXPECT_TRUE(store_.HasUnsavedChanges());

  ASSERT_TRUE(store_.Save());
  EXPECT_FALSE(store_.HasUnsavedChanges());
  // SQLite converts the stored integer to text for this read, so 5 arrives as "5".
  EXPECT_EQ(probe.TextOf("Coins"), "5");

  // A crash after this write loses it, and only it.
  store_.SetInt("Coins", 6);
  store_.SetInt("Shields", 1);
  // Stands in for the crash: both pending writes are dropped, so Coins goes back to the saved 5
  // and Shields never reaches the file.
  store_.CloseWithoutSaving();
  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(dir_.path()));
  EXPECT_EQ(reopened.GetInt("Coins"), 5);
  EXPECT_FALSE(reopened.HasKey("Shields"));
}

TEST_F(PrefsStoreTest, CloseAndDestructionFlushUnsavedWrites) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 5);
  store_.Close();
  EXPECT_FALSE(store_.IsBackedByFile());
  EXPECT_EQ(store_.GetInt("Coins"), 5);  // still readable after Close
  {
    // This store is never saved or closed explicitly, so only its destructor can bring Music to
    // the disk.
    PrefsStore scoped;
    ASSERT_TRUE(scoped.Open(dir_.path()));
    scoped.SetString("Music", "OFF");
  }
  SqliteProbe probe(File());
  EXPECT_EQ(probe.TextOf("Coins"), "5");
  EXPECT_EQ(probe.TextOf("Music"), "OFF");
}

TEST_F(PrefsStoreTest, OpeningAnotherFolderFlushesAndReplacesTheValues) {
  ASSERT_TRUE(store_.Open(dir_ / "first"));
  store_.SetInt("Coins", 5);
  // No Save came before this, so the 5 found in the first folder at the end proves that Open
  // flushed the old file before switching.
  ASSERT_TRUE(store_.Open(dir_ / "second"));
  EXPECT_FALSE(store_.HasKey("Coins"));
  store_.Close();
  store_.Close();  // a second Close does nothing
  ASSERT_TRUE(store_.Open(dir_ / "first"));
  EXPECT_EQ(store_.GetInt("Coins"), 5);
}

TEST_F(PrefsStoreTest, SaveWritesOnlyTheChangedKeys) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 1);
  store_.SetInt("Shields", 1);
  ASSERT_TRUE(store_.Save());
  // Mended by hand while the game runs: a save that rewrote every key would undo it.
  SqliteProbe probe(File());
  ASSERT_TRUE(probe.Exec("UPDATE prefs SET value = 99 WHERE key = 'Shields'"));

  store_.SetInt("Coins", 2);
  // The value equals the store's own copy, not the 99 now in the file. Change is judged against
  // memory, which is why the 99 survives the save.
  store_.SetInt("Shields", 1);  // unchanged value: nothing to write
  ASSERT_TRUE(store_.Save());
  EXPECT_EQ(probe.TextOf("Coins"), "2");
  EXPECT_EQ(probe.TextOf("Shields"), "99");
}

TEST_F(PrefsStoreTest, ColumnTypesAreIntegerAndText) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  for (const Sample& sample : Samples()) Set(store_, sample);
  store_.SetInt("Switched", 3);
  ASSERT_TRUE(store_.Save());
  // The row already holds the integer 3; the text "3" must change the stored type although both
  // look the same when read as text.
  store_.SetString("Switched", "3");
  ASSERT_TRUE(store_.Save());

  SqliteProbe probe(File());
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(sample.key);
    EXPECT_EQ(probe.TypeOf(sample.key),
              std::holds_alternative<int>(sample.value) ? SQLITE_INTEGER : SQLITE_TEXT);
  }
  EXPECT_EQ(probe.TypeOf("Switched"), SQLITE_TEXT);
}

TEST_F(PrefsStoreTest, RowsMendedWithTheShellAreRead) {
  {
    // Creates the file and its table and closes again, because the probe can do neither by itself.
    PrefsStore seed;
    ASSERT_TRUE(seed.Open(dir_.path()));
  }
  {
    SqliteProbe probe(File());
    // The insert names no columns, so it relies on the table having exactly two, the key first and
    // the value second.
    ASSERT_TRUE(
        probe.Exec("INSERT INTO prefs VALUES ('Coins', 7), ('Music', 'OFF'), ('Real', 2.9), ('Null', NULL), "
                   "('Huge', 9999999999), ('Blob', x'4869'), ('HugeReal', 1e300), ('LowReal', -1e300), "
                   "('EdgeReal', 2147483647.5)"));
  }
  ASSERT_TRUE(store_.Open(dir_.path()));
  EXPECT_EQ(store_.GetInt("Coins"), 7);
  EXPECT_EQ(store_.GetString("Music"), "OFF");
  // The fraction is cut off, not rounded: 2.9 becomes 2.
  EXPECT_EQ(store_.GetInt("Real"), 2);
  // A row whose value is NULL counts as no key at all.
  EXPECT_FALSE(store_.HasKey("Null"));
  // 9999999999 does not fit an int and stops at the limit instead of wrapping.
  EXPECT_EQ(store_.GetInt("Huge"), INT_MAX);
  // The blob's bytes 0x48 and 0x69 are taken as text, giving "Hi".
  EXPECT_EQ(store_.GetString("Blob"), "Hi");
  // Reals beyond the int range stop at its limits.
  EXPECT_EQ(store_.GetInt("HugeReal"), INT_MAX);
  EXPECT_EQ(store_.GetInt("LowReal"), INT_MIN);
  // Half above INT_MAX, this real checks the very edge of the range, where a careless conversion
  // would overflow.
  EXPECT_EQ(store_.GetInt("EdgeReal"), INT_MAX);
}

TEST_F(PrefsStoreTest, KeysAndValuesThatLookLikeSqlAreStoredAsIs) {
  const std::string key = "x'); DROP TABLE prefs;--";
  const std::string text = "it's \"quoted\"'); DELETE FROM prefs; --";
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 3);
  store_.SetInt(key, 1);
  store_.SetString(text, text);
  ASSERT_TRUE(store_.Save());
  store_.Close();

  SqliteProbe probe(File());
  // Three rows show that neither the DROP in the key nor the DELETE in the text was run as SQL.
  EXPECT_EQ(probe.RowCount(), 3);
  EXPECT_EQ(probe.TypeOf(key), SQLITE_INTEGER);
  EXPECT_EQ(probe.TextOf(text), text);
  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(dir_.path()));
  EXPECT_EQ(reopened.GetInt(key), 1);
  EXPECT_EQ(reopened.GetString(text), text);
  EXPECT_EQ(reopened.GetInt("Coins"), 3);
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesTheFileAtTheNextSave) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 3);
  store_.SetString("Music", "ON");
  ASSERT_TRUE(store_.Save());

  store_.DeleteAll();
  EXPECT_FALSE(store_.HasKey("Coins"));
  // Set after DeleteAll but before the save, so the save has to clear the old rows first and write
  // this one afterwards. The other order would leave the file empty.
  store_.SetInt("Controller", 1);
  SqliteProbe probe(File());
  EXPECT_EQ(probe.RowCount(), 2);  // not before the save
  ASSERT_TRUE(store_.Save());
  EXPECT_EQ(probe.RowCount(), 1);
  EXPECT_EQ(probe.TextOf("Controller"), "1");
}

TEST_F(PrefsStoreTest, FilesAreOwnerOnly) {
  // With this common mask, default creation would give 0755 folders and 0644 files, so the modes
  // checked below must come from the store.
  const mode_t umaskBefore = umask(022);
  const std::filesystem::path dataDir = dir_ / "fresh" / "splitshot";
  ASSERT_TRUE(store_.Open(dataDir));
  store_.SetInt("Coins", 1);
  ASSERT_TRUE(store_.Save());
  const std::filesystem::path file = dataDir / PrefsStore::kFileName;
  EXPECT_EQ(ModeOf(dataDir), 0700u);
  // Checked while the store is open, since SQLite normally removes the -wal and -shm files when
  // the last connection closes.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(ModeOf(file.string() + suffix), 0600u);
  }
  // umask returns the mask it replaces, so one call both checks what Open left behind and restores
  // the process's own mask.
  EXPECT_EQ(umask(umaskBefore), 022u) << "Open must put the umask back";
}

TEST_F(PrefsStoreTest, FilesLeftReadableByOthersAreTightened) {
  {
    PrefsStore seed;
    ASSERT_TRUE(seed.Open(dir_.path()));
  }
  ASSERT_EQ(chmod(File().c_str(), 0644), 0);
  ASSERT_TRUE(store_.Open(dir_.path()));
  EXPECT_EQ(ModeOf(File()), 0600u);
  EXPECT_EQ(ModeOf(File().string() + "-wal"), 0600u);
}

TEST_F(PrefsStoreTest, FailedSaveKeepsTheChangesForTheNextOne) {
  ASSERT_TRUE(store_.Open(dir_.path()));
  store_.SetInt("Coins", 1);
  ASSERT_TRUE(store_.Save());
  SqliteProbe probe(File());
  // Taking the table away makes the next write fail without touching the file's permissions or the
  // store's connection.
  ASSERT_TRUE(probe.Exec("DROP TABLE prefs"));

  // Started only now, so that exactly the lines of the failing save are counted.
  Log::Capture log;
  store_.SetInt("Coins", 2);
  EXPECT_FALSE(store_.Save());
  // The save announced (for crash tests to follow), then its failure.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Debug);
  EXPECT_EQ(log.Lines()[0].text, "preferences: saving Coins=i:2");
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[1].text.find("no such table"), std::string::npos) << log.Lines()[1].text;
  EXPECT_TRUE(store_.HasUnsavedChanges());

  // The new table is empty and no setter is called again, so the 2 found below can only come from
  // the change kept after the failure.
  ASSERT_TRUE(probe.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"));
  EXPECT_TRUE(store_.Save());
  EXPECT_EQ(probe.TextOf("Coins"), "2");
}

TEST_F(PrefsStoreTest, InMemoryStoreTouchesNoFile) {
  store_.OpenInMemory();
  store_.SetInt("Coins", 4);
  // Without a file there is nothing to write, yet Save reports success, so callers need no special
  // case.
  EXPECT_TRUE(store_.Save());
  EXPECT_EQ(store_.GetInt("Coins"), 4);
  EXPECT_FALSE(store_.IsBackedByFile());
  EXPECT_TRUE(store_.FilePath().empty());
  store_.OpenInMemory();  // starts empty again
  EXPECT_FALSE(store_.HasKey("Coins"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(PrefsStoreTest, UnusableFolderFallsBackToMemory) {
  { std::ofstream(dir_ / "plainfile") << "x"; }
  Log::Capture log;
  EXPECT_FALSE(store_.Open(dir_ / "plainfile" / "splitshot"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  store_.SetInt("Coins", 8);
  EXPECT_EQ(store_.GetInt("Coins"), 8);
  // After the fallback the store acts like one opened in memory: values are held and Save
  // succeeds, though nothing is kept on disk.
  EXPECT_TRUE(store_.Save());
  EXPECT_FALSE(store_.IsBackedByFile());
}

TEST_F(PrefsStoreTest, EntriesAreSortedAndSkipDeletedKeys) {
  store_.OpenInMemory();
  // Set in the order b, a, c so that a result in insertion order would fail the check.
  store_.SetInt("b", 2);
  store_.SetString("a", "1");
  store_.SetInt("c", 3);
  store_.DeleteKey("c");
  const auto entries = store_.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "a");
  EXPECT_EQ(entries[0].second, PrefValue(std::string("1")));
  EXPECT_EQ(entries[1].first, "b");
  EXPECT_EQ(entries[1].second, PrefValue(2));
}

}  // namespace
}  // namespace engine
