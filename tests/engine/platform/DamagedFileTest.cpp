/*
 * Checks that PrefsStore::Open copes with something unusable at the path of its database: the old
 * content is moved aside under a dated name, one error is logged and an empty store takes its
 * place. The fixture stops the clock so that the dated name is known beforehand. Each DamageCase
 * prepares one kind of damage, and the same check then runs on all of them; the remaining tests
 * cover side files, a name already taken and the name itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/PrefsStore.h"
#include "tests/engine/platform/SqliteProbe.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::SqliteProbe;
using testing::TempDir;

// The instant set in SetUp, written as date and time with leading zeros: 2024, 3, 5 and 6, 7, 8
// give 20240305-060708. The two must be changed together.
constexpr const char* kStamp = "20240305-060708";

// Gives an empty string for a file that cannot be opened, so a missing file shows up as a failed
// comparison.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // when this returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A real preferences file large enough to span many pages, closed cleanly (no -wal left).
void WriteBigDatabase(const std::filesystem::path& dir) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(dir));
  // The values alone take 300 * 200 = 60000 bytes, well beyond the offsets at which the cases
  // below cut or overwrite the file. There is no Save call: the store writes them out when it is
  // destroyed on return.
  for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
}

class PrefsDamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::Set(LocalDateTime::FromFields(2024, 3, 5, 6, 7, 8)); }
  // The clock setting is shared by the whole process and would otherwise stay stopped for later
  // tests.
  void TearDown() override { Clock::UseSystemClock(); }

  std::filesystem::path File() const { return dir_ / PrefsStore::kFileName; }
  // The extra text goes after the time, as in "-wal" for a side file or "-2" for a second file of
  // the same second.
  std::filesystem::path Damaged(const std::string& extra = "") const {
    return dir_ / (std::string(PrefsStore::kFileName) + ".damaged-" + kStamp + extra);
  }

  // Opens the store on whatever is in the folder and checks it was moved aside and replaced.
  void ExpectMovedAsideAndFresh(const std::string& before) {
    Log::Capture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir_.path()));
    ASSERT_TRUE(std::filesystem::exists(Damaged()));
    // Empty for the Folder case, where there are no bytes to compare.
    if (!before.empty()) {
      EXPECT_TRUE(ReadAll(Damaged()) == before) << "the damaged file must be kept as it was";
    }
    // One line only, and it must hold the new path, since that is how a player learns where the
    // old file went.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(Damaged().string()), std::string::npos) << log.Lines()[0].text;

    EXPECT_TRUE(store.Entries().empty());
    // The replacement must be a working store, not just an empty one, so a value is saved and read
    // back through a second store.
    store.SetInt("Coins", 9);
    ASSERT_TRUE(store.Save());
    store.Close();
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(dir_.path()));
    EXPECT_EQ(reopened.GetInt("Coins"), 9);
  }

  TempDir dir_;
};

// The name becomes the suffix of the test's name, so it has to be unique and made of letters and
// digits. The function may build a real database in dir first and then spoil file.
struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& file)> make;
};

// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class PrefsDamagedFileCases : public PrefsDamagedFileTest,
                              public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamagedFileCases, IsMovedAsideWithTheDateAndAFreshStoreWorks) {
  GetParam().make(dir_.path(), File());
  // The bytes are read after the damage and before the store opens, as opening moves the file. A
  // folder has none and passes an empty string.
  ExpectMovedAsideAndFresh(std::filesystem::is_regular_file(File()) ? ReadAll(File()) : "");
}

INSTANTIATE_TEST_SUITE_P(
    PrefsDamage, PrefsDamagedFileCases,
    ::testing::Values(DamageCase{"Garbage",
                                 [](auto&, auto& file) {
                                   std::string text;
                                   for (int i = 0; i < 200; ++i) text += "this is not a database\n";
                                   WriteAll(file, text);
                                 }},
                      DamageCase{"ShortGarbage", [](auto&, auto& file) { WriteAll(file, "{\"Coins\": 5}"); }},
                      DamageCase{"Truncated",
                                 [](auto& dir, auto& file) {
                                   WriteBigDatabase(dir);
                                   // Cuts at 13288 bytes, inside the fourth block of 4096, so the
                                   // header survives but later pages are gone.
                                   std::filesystem::resize_file(file, 4096 * 3 + 1000);
                                 }},
                      DamageCase{"OverwrittenPage",
                                 [](auto& dir, auto& file) {
                                   WriteBigDatabase(dir);
                                   std::string bytes = ReadAll(file);
                                   ASSERT_GT(bytes.size(), 4096u * 4);
                                   // Overwrites bytes 4096 to 12287, the second and third blocks.
                                   // The first block with the SQLite header stays intact, so
                                   // looking at the header alone would not reveal this damage.
                                   for (size_t i = 4096; i < 4096 * 3; ++i)
                                     bytes[i] = static_cast<char>(i * 7);
                                   WriteAll(file, bytes);
                                 }},
                      DamageCase{"OtherLayout",
                                 [](auto&, auto& file) {
                                   // A sound SQLite file whose prefs table lacks the key and value
                                   // columns: nothing is corrupt, yet the store cannot use it.
                                   sqlite3* db = nullptr;
                                   sqlite3_open(file.c_str(), &db);
                                   sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, amount INTEGER)", nullptr,
                                                nullptr, nullptr);
                                   sqlite3_close(db);
                                 }},
                      DamageCase{"Folder",
                                 [](auto&, auto& file) { std::filesystem::create_directory(file); }}),
    [](const ::testing::TestParamInfo<DamageCase>& test) { return std::string(test.param.name); });

TEST_F(PrefsDamagedFileTest, SideFilesMoveWithTheDatabase) {
  WriteAll(File(), std::string(5000, 'g'));
  WriteAll(File().string() + "-wal", "stale log");
  WriteAll(File().string() + "-shm", "stale index");
  ExpectMovedAsideAndFresh(std::string(5000, 'g'));
  EXPECT_EQ(ReadAll(Damaged("-wal")), "stale log") << "opening must neither checkpoint nor delete it";
  EXPECT_TRUE(std::filesystem::exists(Damaged("-shm")));  // SQLite rebuilds its contents on open
}

TEST_F(PrefsDamagedFileTest, AnEarlierDamagedFileOfTheSameSecondIsKept) {
  // Takes the name that the move would choose first, so the new file has to go to the "-2" name
  // and leave this one alone.
  WriteAll(Damaged(), "earlier");
  WriteAll(File(), std::string(5000, 'g'));
  {
    Log::Capture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir_.path()));
  }
  EXPECT_EQ(ReadAll(Damaged()), "earlier");
  EXPECT_EQ(ReadAll(Damaged("-2")), std::string(5000, 'g'));
}

TEST_F(PrefsDamagedFileTest, NameCarriesTheClocksDateAndTime) {
  EXPECT_EQ(DamagedFileName(File()), Damaged());
  // Proves that the name follows the clock at the time of the call. TearDown goes back to the
  // system clock.
  Clock::Set(LocalDateTime::FromFields(1999, 12, 31, 23, 59, 59));
  EXPECT_EQ(DamagedFileName(File()).filename(), "prefs.sqlite3.damaged-19991231-235959");
}

}  // namespace
}  // namespace engine
