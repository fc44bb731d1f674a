// The real program's command line: a bad script line, an unknown option, a missing value or a level
// outside 1..30 stops with a message and exit code 2 before the store is touched; a window with no
// display to show it on is an error too, not a run for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The result of one run. The code is -1 when the shell itself was ended by a signal, so it can't
// be mistaken for an exit code of the game.
struct GameRun {
  int code;
  std::string err;
};

// Each test works in a scratch folder named after the process id, so test processes running side
// by side don't share files.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("splitshot-cli-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since a stale store would
    // make StoreLeftBehind report a false failure.
    fs::remove_all(dir);
    // "run" serves as XDG_RUNTIME_DIR, which has to be private to its owner, hence the mode set
    // next.
    fs::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    // good.txt lets a case pair a faulty option with a faultless script, so that only the option
    // can cause the refusal.
    Write("good.txt", "dump\n");
    Write("quit.txt", "frames 2\nquit\n");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before the game starts.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Runs the game in `dir` with no display and no real data folder reachable; `env` adds or
  // overrides variables, `feed` is a shell command piped into it.
  GameRun Run(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
              const std::string& feed = "") const {
    // std::system hands back only a status, so stderr goes through a file. Each run truncates it
    // and sees only its own messages.
    const fs::path errFile = dir / "stderr.txt";
    // `env` comes after the -u removals, so a driver named there counts, and an empty `env` leaves
    // the game with no driver named at all. With a feed, the pipeline's status is that of its last
    // command, the game under timeout, not that of the feeding command. timeout ends a hanging run
    // after 60 seconds with code 124.
    const std::string command =
        "cd " + dir.string() + " && " + feed + (feed.empty() ? "" : " | ") +
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER XDG_DATA_HOME=" +
        Path("xdg") + " XDG_RUNTIME_DIR=" + Path("run") + " " + env + " timeout 60 " + SPLITSHOT_BINARY +
        " " + args + " > /dev/null 2> " + errFile.string();
    const int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
  }
  // Looks in three places: the folder given with --data-dir, the default data home, and a folder
  // called "--headless". The last would appear here, because Run changes into `dir`, if the parser
  // took the next option as the folder's name.
  bool StoreLeftBehind() const {
    return fs::exists(dir / "data" / "prefs.sqlite3") || fs::exists(dir / "xdg") ||
           fs::exists(dir / "--headless");
  }

  fs::path dir;
};

}  // namespace

TEST_F(CommandLineTest, RefusesBadInputWithAMessageAndLeavesNoStoreBehind) {
  Write("bad.txt", "dump\njump 3\n");
  Write("long.txt", "dump\ntap " + std::string(10000, 'x') + "\n");
  Write("escape.txt", "jump \x1b[2J\x07\n");
  Write("wait.txt", "wait inf\n");
  Write("clock.txt", "clock +inf\ndump\n");
  Write("frames.txt", "frames 1e300\n");
  Write("seed.txt", "seed inf\n");
  // On Linux a folder can be opened like a file and only reading it fails, so it has a case and a
  // message of its own.
  fs::create_directories(dir / "folder");
  const std::string headless = "--headless --data-dir " + Path("data") + " ";
  struct Case {
    std::string args;
    std::string message;
    bool usage = false;  // the usage text follows the message
    std::string feed = "";
  };
  // Mistakes inside a script give only the message; mistakes in the options also bring the usage
  // text. /dev/zero never ends and holds no newline, so that run finishes only if reading stops at
  // the line limit.
  const Case cases[] = {
      {headless + "--script " + Path("bad.txt"), "line 2"},
      {headless + "--level 31 --script " + Path("good.txt"), "1 to 30", true},
      {headless + "--frobnicate", "unknown option", true},
      {headless + "--script " + Path("missing.txt"), "cannot read the script"},
      {"--headless --data-dir \"\" --script " + Path("good.txt"), "--data-dir needs a folder", true},
      {"--data-dir --headless --script " + Path("good.txt"), "--data-dir needs a folder", true},
      {headless + "--script", "--script needs a file name", true},
      {headless + "--script " + Path("folder"), "is a folder, not a file"},
      {headless + "--script " + Path("long.txt"), "line 2: longer than 4096 bytes"},
      {headless + "--script -", "line 1: longer than 4096 bytes", false, "cat /dev/zero"},
      {headless + "--script " + Path("escape.txt"), "(\"jump \\x1b[2J\\x07\")"},
      {headless + "--script " + Path("wait.txt"), "line 1: wait takes seconds"},
      {headless + "--script " + Path("clock.txt"), "line 1: clock takes"},
      {headless + "--script " + Path("frames.txt"), "line 1: frames takes a whole number"},
      {headless + "--script " + Path("seed.txt"), "line 1: seed takes a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const GameRun r =
        c.feed.empty() ? Run(c.args) : Run(c.args, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", c.feed);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "said: " << r.err.substr(0, 400);
    // Compares both ways: the usage text must be there when expected and absent otherwise.
    EXPECT_EQ(r.err.find("Usage: splitshot") != std::string::npos, c.usage) << r.err.substr(0, 400);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no terminal control reaches stderr";
    EXPECT_FALSE(StoreLeftBehind());
  }
  // The counterpart to the refusals: the same options with a good script do create the store,
  // which shows that the checks above looked in the right place. It must come after them because
  // it leaves that store behind.
  const GameRun ok = Run(headless + "--script " + Path("good.txt"));
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
}

TEST_F(CommandLineTest, AnUnreadableScriptIsAnError) {
  // Permission bits don't stop root, so the run would succeed there.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Write("locked.txt", "dump\n");
  ::chmod(Path("locked.txt").c_str(), 0);
  const GameRun r = Run("--headless --data-dir " + Path("data") + " --script " + Path("locked.txt"));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
}

TEST_F(CommandLineTest, AWindowWithNoDisplayIsAClearErrorNotARunForEver) {
  // The empty `env` leaves both drivers unset; --verbose makes the game log the driver it picked,
  // which the skip below needs.
  const GameRun r = Run("--verbose --data-dir " + Path("data") + " --script " + Path("quit.txt"), "");
  const size_t driver = r.err.find("debug: video driver: ");
  // Skips only when the run succeeded on a driver that can show a window. Success on offscreen or
  // dummy goes on to the checks and fails them.
  if (r.code == 0 && driver != std::string::npos &&
      r.err.find("video driver: offscreen") == std::string::npos &&
      r.err.find("video driver: dummy") == std::string::npos) {
    GTEST_SKIP() << "this machine has a display the window could use: " << r.err.substr(driver, 40);
  }
  EXPECT_NE(r.code, 124) << "ended by the test's time limit";
  EXPECT_NE(r.err.find("There is no display to show the window on"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << "says what to do instead";
}

TEST_F(CommandLineTest, SoundProbingKeepsAlsaOffTheTerminal) {
  // A window on the dummy video driver (asked for by name), sound through ALSA: on a machine with no
  // sound card ALSA itself would print a dozen "ALSA lib ..." lines.
  const GameRun r = Run("--data-dir " + Path("data") + " --script " + Path("quit.txt"),
                        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
}
