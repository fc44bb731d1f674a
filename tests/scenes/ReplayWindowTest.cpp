// A replay in a real window (under a virtual display): a script sets it to 2x, takes a picture with
// the replay's bar over the game, goes to 4x and leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(ReplayWindow, PlaysAt2xWithItsBarAndLeavesOnEscape) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "x11")
    GTEST_SKIP() << "needs an X display (ctest runs it under xvfb)";
  const fs::path dir = fs::temp_directory_path() / ("splitshot-replay-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path source =
      fs::path(__FILE__).is_absolute() ? fs::path(__FILE__) : fs::path(SPLITSHOT_BUILD_DIR) / __FILE__;
  const fs::path fixture = source.parent_path() / "fixtures" / "level-05-release.ssr";
  const fs::path picture = dir / "replay-2x.png";
  std::ofstream(dir / "watch.txt") << "press 2\nwait 4\nscreenshot " << picture.string()
                                   << "\npress 4\nwait 1\npress Escape\n";
  // The desktop's own libraries (D-Bus) keep a little memory to the end: not ours to report.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 120 " +
                              std::string(SPLITSHOT_BINARY) + " --replay " + fixture.string() +
                              " --windowed --data-dir " + (dir / "data").string() + " --script " +
                              (dir / "watch.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(fs::exists(picture));
  EXPECT_GT(fs::file_size(picture), 10000u);
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3")) << "a replay keeps no store";
  fs::remove_all(dir);
}

}  // namespace
