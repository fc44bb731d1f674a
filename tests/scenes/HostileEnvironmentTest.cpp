// The real program started on a hostile data folder or machine: a damaged store of each kind, a data
// folder that is a file, no font, no sound device. Each run starts, says what is wrong in at most one
// error line, loses nothing (a damaged file is kept aside byte for byte, odd values stay in the file)
// and leaves a store that passes integrity_check. The store's own layer is tested case by case in
// tests/engine/platform; the window without a display in CommandLineTest.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each case prepares a data folder inside a fresh temporary directory, and the fixture then runs
// the built program on it through the shell, with stdout and stderr sent to files. The test judges
// the run from outside: exit code, the "error: " lines, the dump on stdout, and what lies in the
// data folder afterwards. The helpers open the store with SQLite directly, so what they find does
// not depend on the program's own reading of it. The order is fixed: folder, damage, run, checks.
// A second test drives the same fixture through file permissions instead of file content.
std::string ReadAll(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, with no exception.
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program is started on the file.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on FILE (created when missing), binding TEXTS in order as the statements' parameters.
void Sql(const fs::path& file, const std::string& sql, const std::vector<std::string>& texts = {}) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  const char* rest = sql.c_str();
  // Each prepare compiles one statement and moves rest to the text after it, so the loop ends at
  // the closing NUL.
  while (*rest) {
    ASSERT_EQ(sqlite3_prepare_v2(db, rest, -1, &statement, &rest), SQLITE_OK) << sqlite3_errmsg(db);
    // Trailing blanks or a comment compile to no statement at all, which is not an error.
    if (!statement) break;
    // Binding starts again at texts[0] for every statement and stops at the shorter of the two
    // counts. A CREATE TABLE without parameters therefore takes nothing, and the INSERT after it
    // still gets the first text as ?1.
    for (size_t i = 0; i < texts.size() && static_cast<int>(i) < sqlite3_bind_parameter_count(statement);
         ++i) {
      sqlite3_bind_text(statement, static_cast<int>(i + 1), texts[i].data(),
                        static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
    }
    // Only statements that return no rows fit here: a SELECT that finds something would answer
    // SQLITE_ROW and fail the check.
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

// "ok", or the first finding; "" when the file cannot be opened.
std::string Integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string result;
  // Read-only, so that checking a missing store does not create one. SQLite reads the file lazily,
  // so content that is no database may only show at the prepare or the step; either way the result
  // stays empty.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  // Both calls accept null, and a failed open can still hand back a connection that must be
  // closed, so the clean-up runs on every path.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

// The stored value of KEY as "type:value" ("integer:5", "real:3.5", "text:ON", "blob:2", "null:"),
// "" when there is no such row.
std::string Stored(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT typeof(value), value, length(value) FROM prefs WHERE key = ?1", -1,
                         &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      // Null for an SQL NULL, which is why the pointer is tested before it is used below.
      const unsigned char* value = sqlite3_column_text(statement, 1);
      // Text and blobs are shown by their length, not their content: the two-byte blob x'00ff'
      // gives "blob:2" and a text of ten million letters "text:10000000". Numbers are shown as
      // SQLite prints them, so 3.5 gives "real:3.5".
      result = type + ":" +
               (type == "blob" || type == "text" ? std::to_string(sqlite3_column_int(statement, 2))
                : value                          ? reinterpret_cast<const char*>(value)
                                                 : "");
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

// The one file moved aside as prefs.sqlite3.damaged-..., or empty.
fs::path MovedAside(const fs::path& dir) {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The rfind at position 0 is a starts-with test. The -wal and -shm names are passed over so
    // that the store itself is returned and not a side file of it. Only names are compared, so a
    // folder, a fifo or a dangling link is found too.
    if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      found = entry.path();
  }
  return found;
}

std::vector<std::string> ErrorLines(const std::string& err) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    // A last line without a newline still counts; start then lands past the end and the loop
    // stops.
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.rfind("error: ", 0) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A store written by the game itself: level 1 completed, coins and charges.
const char* const kGoodRows =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);"
    "INSERT INTO prefs VALUES('Coins', 250), ('Shields', 3), ('Update1', 'UpdatePlayerPref'),"
    "('LevelData', '{\"_data\":[{\"_name\":\"Level1\",\"_levelId\":1,\"_stars\":3,\"_score\":1369,"
    "\"_time\":0.0,\"_unlocked\":true}]}');";

// Filled by position in the list below. The last two fields have defaults, so only cases that need
// another environment or a run without --headless spell them out.
struct Hostile {
  // Also becomes the last part of the test's name in the list below, so there it must be unique
  // and made of letters, digits or underscores.
  const char* name;
  std::function<void(const fs::path& data)> make;  // prepares DATA (the folder given to --data-dir)
  // An upper limit only; a case that must produce its line also sets says, which makes the count
  // exactly one.
  int errorLines;                                  // how many "error: " lines the start may say
  const char* says;                                // what the one line names ("" when none)
  // What must still be there afterwards; empty when nothing is expected beyond a sound store.
  std::function<void(const fs::path& data)> kept;
  // Pasted unquoted into the shell command, so a space separates one assignment from the next.
  const char* env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";  // {dir}: the test's folder
  // The font and sound cases turn this off, leaving the dummy video driver to stand in for a
  // screen.
  bool headless = true;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const Hostile& c, std::ostream* out) {
  *out << c.name;
}

// Also used by a plain TEST_F, which has no parameter. Run therefore takes its case as an argument
// and does not call GetParam.
class HostileEnvironmentTest : public ::testing::TestWithParam<Hostile> {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
    // dir_ can be set only after the call.
    std::string pattern = (fs::temp_directory_path() / "splitshot-hostile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "run");
    ::chmod((dir_ / "run").c_str(), 0700);
    // The script for the run. The test later looks for "prefs" on stdout as the sign that the
    // program got as far as the dump.
    WriteAll(dir_ / "dump.txt", "frames 30\ndump\nquit\n");
  }
  void TearDown() override {
    std::error_code ignored;
    // A case may have left the folder without write permission, for instance when an assertion
    // ended it early, and remove_all could not then empty it. The error code keeps a missing
    // folder from throwing.
    fs::permissions(dir_ / "data", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  // Returns the program's exit code, or -1 when the shell itself did not exit normally, and puts
  // everything written to stderr in err.
  int Run(const Hostile& c, std::string& err) const {
    const fs::path errFile = dir_ / "stderr.txt";
    std::string env = c.env;
    if (const size_t at = env.find("{dir}"); at != std::string::npos) env.replace(at, 5, dir_.string());
    // The inherited display and driver variables are removed first, so the outcome does not depend
    // on the desktop the tests run on; the case's own settings follow. A run that hangs, say on
    // opening a fifo, is ended by timeout after 120 seconds with code 124, which fails the check
    // for 0.
    const std::string command = "cd " + dir_.string() +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER "
                                "XDG_RUNTIME_DIR=" +
                                (dir_ / "run").string() + " " + env + " timeout 120 " + SPLITSHOT_BINARY +
                                (c.headless ? " --headless" : "") + " --data-dir " +
                                (dir_ / "data").string() + " --script " + (dir_ / "dump.txt").string() +
                                " > " + (dir_ / "stdout.txt").string() + " 2> " + errFile.string();
    // system returns a wait status, not an exit code, so it has to be unpacked below.
    const int status = std::system(command.c_str());
    err = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

fs::path Store(const fs::path& data) {
  return data / "prefs.sqlite3";
}

// Random bytes, fixed seed: the same file on every run.
std::string RandomBytes(size_t size) {
  std::mt19937 draw(7);
  std::string bytes(size, '\0');
  // Keeps the low eight bits of each draw. The standard fixes the output of mt19937, so the bytes
  // are the same with any library.
  for (char& b : bytes) b = static_cast<char>(draw());
  return bytes;
}

// A damaged file must be found aside exactly as it was.
std::function<void(const fs::path&)> KeptAsideAs(std::string bytes) {
  // Captured by copy, because the check runs long after this function and its parameter are gone.
  return [bytes](const fs::path& data) {
    const fs::path aside = MovedAside(data);
    // A fatal assertion leaves only this lambda; the test goes on to its integrity check.
    ASSERT_FALSE(aside.empty()) << "nothing was moved aside";
    EXPECT_EQ(ReadAll(aside), bytes);
  };
}

TEST_P(HostileEnvironmentTest, StartsWithOneClearLineAndLosesNothing) {
  const Hostile& c = GetParam();
  fs::create_directories(dir_ / "data");
  c.make(dir_ / "data");
  std::string err;
  const int code = Run(c, err);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
  // Undefined-behaviour reports can be printed while the program carries on and exits with 0, so
  // the exit code alone would not show them.
  EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
  const std::vector<std::string> errors = ErrorLines(err);
  EXPECT_LE(static_cast<int>(errors.size()), c.errorLines) << err;
  if (*c.says) {
    ASSERT_EQ(errors.size(), 1u) << err;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
  EXPECT_NE(ReadAll(dir_ / "stdout.txt").find("\"prefs\""), std::string::npos) << "the game ran to its dump";
  if (c.kept) c.kept(dir_ / "data");
  // There may be no store to check: when the data folder is itself a file, nothing can lie below
  // it and this is simply false.
  if (fs::is_regular_file(Store(dir_ / "data"))) {
    EXPECT_EQ(Integrity(Store(dir_ / "data")), "ok");
  }
}

// Used both as the damaged store and as the content expected aside, so the two sides compare the
// same bytes.
const std::string kRandom = RandomBytes(8192);

INSTANTIATE_TEST_SUITE_P(
    DataFolder, HostileEnvironmentTest,
    ::testing::Values(
        Hostile{"RandomBytes", [](const fs::path& d) { WriteAll(Store(d), kRandom); }, 1, "was damaged",
                KeptAsideAs(kRandom)},
        Hostile{"Truncated",
                [](const fs::path& d) {
                  // The page size has to be set before the first table is created to take effect.
                  // The 20000-byte blob then spreads over many 1024-byte pages.
                  Sql(Store(d), std::string("PRAGMA page_size=1024;") + kGoodRows +
                                    "CREATE TABLE filler(x); INSERT INTO filler VALUES(zeroblob(20000));");
                  // Leaves two whole pages and 452 bytes of a third (2500 - 2 * 1024), so the
                  // header survives but most of the pages it counts are gone.
                  fs::resize_file(Store(d), 2500);
                },
                1,
                "was damaged",
                {}},
        Hostile{"Empty", [](const fs::path& d) { WriteAll(Store(d), ""); }, 0, "", {}},
        Hostile{"AFolder", [](const fs::path& d) { fs::create_directory(Store(d)); }, 1, "was damaged",
                [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(MovedAside(d))); }},
        Hostile{"AFifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo(Store(d).c_str(), 0600), 0); }, 1,
                "not a regular file", [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(MovedAside(d))); }},
        Hostile{"ADanglingLink",
                [](const fs::path& d) { fs::create_symlink(d / "gone" / "prefs.sqlite3", Store(d)); }, 1,
                "a link to a missing file",
                [](const fs::path& d) {
                  // Compares the link's own target; a check that followed the link would find
                  // nothing.
                  EXPECT_EQ(fs::read_symlink(MovedAside(d)), d / "gone" / "prefs.sqlite3");
                  EXPECT_FALSE(fs::exists(d / "gone")) << "nothing is created where the link pointed";
                }},
        Hostile{
            "AnotherSchema",
            [](const fs::path& d) { Sql(Store(d), "CREATE TABLE prefs(name TEXT, amount INTEGER, extra);"); },
            1, "was damaged", [](const fs::path& d) { EXPECT_FALSE(MovedAside(d).empty()); }},
        Hostile{"WrongValueTypes",
                [](const fs::path& d) {
                  // The value column has no declared type, so SQLite keeps each value in the type
                  // it was written with and converts none of them.
                  Sql(Store(d),
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                      "INSERT INTO prefs VALUES('Coins', 3.5), ('Shields', x'00ff'), ('SpreadFire', NULL),"
                      "('Music', 7), ('LevelData', 12);");
                },
                0, "",
                [](const fs::path& d) {
                  // Read as well as they can be; what the game did not rewrite stays as it was.
                  EXPECT_EQ(Stored(Store(d), "Coins"), "real:3.5");
                  EXPECT_EQ(Stored(Store(d), "Shields"), "blob:2");
                }},
        Hostile{
            "ExtremeNumbers",
            [](const fs::path& d) {
              // The two ends of the signed 64-bit range, then reals far beyond what any 64-bit
              // integer can hold.
              Sql(Store(d),
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                  "INSERT INTO prefs VALUES('Coins', 9223372036854775807),"
                  "('Shields', -9223372036854775808), ('SpreadFire', 1e308), ('Controller', -1e300);");
            },
            0, "",
            [](const fs::path& d) { EXPECT_EQ(Stored(Store(d), "Coins"), "integer:9223372036854775807"); }},
        Hostile{"TenMegabyteStrings",
                [](const fs::path& d) {
                  // The CREATE has no parameters, so both texts go to the INSERT. Binding them
                  // keeps the ten million characters out of the SQL text.
                  Sql(Store(d),
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES(?1, ?2);",
                      {"LevelData", std::string(10'000'000, 'x')});
                  // A second call on the same file: the table exists by now, and this time the key
                  // is the huge part.
                  Sql(Store(d), "INSERT INTO prefs VALUES(?1, 5);", {std::string(10'000'000, 'k')});
                },
                0, "",
                [](const fs::path& d) {
                  // The unreadable progress is kept aside whole, under its own key.
                  EXPECT_EQ(Stored(Store(d), "LevelData.damaged"), "text:10000000");
                  EXPECT_EQ(Stored(Store(d), std::string(10'000'000, 'k')), "integer:5");
                }},
        Hostile{"DeepNesting",
                [](const fs::path& d) {
                  // The brackets balance, so only the depth is unusual. The length expected below
                  // is 9 characters for {"_data": plus 200000 opening and 200000 closing brackets
                  // plus the last brace, 400010 in all.
                  Sql(Store(d),
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES(?1, ?2);",
                      {"LevelData",
                       "{\"_data\":" + std::string(200000, '[') + std::string(200000, ']') + "}"});
                },
                0, "",
                [](const fs::path& d) { EXPECT_EQ(Stored(Store(d), "LevelData.damaged"), "text:400010"); }},
        Hostile{"DataFolderIsAFile",
                [](const fs::path& d) {
                  // The test has already made this folder. It is still empty, so a plain remove is
                  // enough to free the name for a file.
                  fs::remove(d);
                  WriteAll(d, "a file of the user's");
                },
                1, "cannot create the data folder",
                [](const fs::path& d) { EXPECT_EQ(ReadAll(d), "a file of the user's"); }},
        Hostile{"NoFont",
                [](const fs::path& d) {
                  // The store is a good one, so the font is the only thing to complain about. The
                  // parent of the data folder is the {dir} of the environment string, which is how
                  // FONTCONFIG_FILE finds the file written here.
                  Sql(Store(d), kGoodRows);
                  // Fontconfig looking in an empty folder only.
                  WriteAll(d.parent_path() / "fonts.conf",
                           "<?xml version=\"1.0\"?><fontconfig><dir>" +
                               (d.parent_path() / "nofonts").string() + "</dir><cachedir>" +
                               (d.parent_path() / "fccache").string() + "</cachedir></fontconfig>");
                },
                1, "font", [](const fs::path& d) { EXPECT_EQ(Stored(Store(d), "Coins"), "integer:250"); },
                "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FONTCONFIG_FILE={dir}/fonts.conf", false},
        Hostile{"NoSoundDevice", [](const fs::path& d) { Sql(Store(d), kGoodRows); }, 0, "",
                [](const fs::path& d) { EXPECT_EQ(Stored(Store(d), "Coins"), "integer:250"); },
                "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=nosuchdevice", false}),
    [](const ::testing::TestParamInfo<Hostile>& test) { return std::string(test.param.name); });

// As root every file is readable and writable: these need an ordinary user.
TEST_F(HostileEnvironmentTest, AnUnreadableStoreOrAReadOnlyFolderIsNamedAndLeftAsItIs) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes every file";
  struct Case {
    const char* name;
    // Permissions of the store and of the data folder, set once the store has been written.
    mode_t file, folder;
    const char* says;
  };
  // With 0500 the folder can be listed and entered but nothing can be created or renamed in it, so
  // SQLite cannot put a journal beside the store even though the store itself is writable.
  for (const Case& p : {Case{"unreadable file", 0000, 0700, "cannot read"},
                        Case{"read-only folder", 0600, 0500, "cannot write"}}) {
    SCOPED_TRACE(p.name);
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    Sql(Store(dir_ / "data"), kGoodRows);
    // Read before the permissions change, since afterwards the test could not open the unreadable
    // file either.
    const std::string before = ReadAll(Store(dir_ / "data"));
    ::chmod(Store(dir_ / "data").c_str(), p.file);
    ::chmod((dir_ / "data").c_str(), p.folder);
    std::string err;
    // Run uses only the environment and the headless flag, both left at their defaults, so the two
    // functions can stay empty.
    EXPECT_EQ(Run(Hostile{p.name, {}, 1, p.says, {}}, err), 0) << err;
    const std::vector<std::string> errors = ErrorLines(err);
    ASSERT_GE(errors.size(), 1u) << err;
    EXPECT_NE(errors[0].find(p.says), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("prefs.sqlite3"), std::string::npos) << errors[0];
    ::chmod((dir_ / "data").c_str(), 0700);
    ::chmod(Store(dir_ / "data").c_str(), 0600);
    // Possible only now that the permissions are back.
    EXPECT_EQ(ReadAll(Store(dir_ / "data")), before) << "left as it was";
  }
}

}  // namespace
