// The real program's command line: a bad script line, an unknown option or a level outside 1..30
// stops with a message and a non-zero exit before the store is touched.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int code;
  std::string err;
};

GameRun RunGame(const std::string& args, const fs::path& dir) {
  const fs::path errFile = dir / "stderr.txt";
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + SPLITSHOT_BINARY +
                              " --headless --data-dir " + (dir / "data").string() + " " + args + " > /dev/null 2> " +
                              errFile.string();
  const int status = std::system(command.c_str());
  std::ifstream in(errFile);
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace

TEST(CommandLineTest, RefusesBadInputWithAMessageAndLeavesNoStoreBehind) {
  const fs::path dir = fs::temp_directory_path() / ("splitshot-cli-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "bad.txt") << "dump\njump 3\n";
  std::ofstream(dir / "good.txt") << "dump\n";
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--script " + (dir / "bad.txt").string(), "line 2"},
      {"--level 31 --script " + (dir / "good.txt").string(), "1 to 30"},
      {"--frobnicate", "unknown option"},
      {"--script " + (dir / "missing.txt").string(), "cannot read"},
  };
  for (const Case& c : cases) {
    const GameRun r = RunGame(c.args, dir);
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << " said: " << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3")) << c.args;
  }
  const GameRun ok = RunGame("--script " + (dir / "good.txt").string(), dir);
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
  fs::remove_all(dir);
}
