/*
 * Checks the process-wide calls of Application: the quit request, the immediate exit, opening web
 * links and the sleep timeout. Links are tested at two levels: one fixture swaps the launcher for
 * a recorder and looks at the argument list, the other lets the real launcher start a script found
 * through PATH. The state behind these calls is static and outlives a test, so the tests put it
 * back at the end; the exit runs in a child process.
 */
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

TEST(ApplicationQuit, IsARequestTheLoopReads) {
  // Cleared first because the flag is static and an earlier test in the same process may have left
  // it set.
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ClearQuitRequest();
  EXPECT_FALSE(Application::QuitRequested());
}

TEST(ApplicationExit, FlushesPreferencesThenEndsWithTheCode) {
  TempDir dir;
  const std::filesystem::path path = dir.path();
  // The statement runs in a child process, so the exit does not end the test run. The child never
  // calls Save, so the 11 read back below can only have reached the file through ExitProcessNow.
  EXPECT_EXIT(
      {
        PlayerPrefs::Open(path);
        PlayerPrefs::SetInt("Coins", 11);
        Application::ExitProcessNow(3);
      },
      ::testing::ExitedWithCode(3), "");
  PrefsStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("Coins"), 11);
}

// Records what OpenURL would have started.
class ApplicationOpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launcher holds a pointer to this fixture, so TearDown must take it out again before the
    // fixture is destroyed.
    Application::SetLauncherForTest([this](const std::vector<std::string>& argv, std::string&) {
      launched_.push_back(argv);
      return true;
    });
  }
  void TearDown() override { Application::SetLauncherForTest(nullptr); }

  std::vector<std::vector<std::string>> launched_;
};

TEST_F(ApplicationOpenURLTest, RefusesAnythingButWebLinks) {
  const char* refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.org",
      "ftp://example.org/x",
      "/usr/bin/xterm",
      "--help",
      "http://",
      "https:///no-host",
      "httpx://example.org",
      "https://example.org/a b",
      "https://example.org/\nsecond",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // A new capture for each link, so the count of one error line holds for that link alone.
    Log::Capture log;
    EXPECT_FALSE(Application::OpenURL(url));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  }
  EXPECT_TRUE(launched_.empty());
}

TEST_F(ApplicationOpenURLTest, PassesTheLinkAsOneArgument) {
  // Quotes, semicolon, variable, command substitution and pipe would all mean something to a
  // shell. Finding the string unchanged as the second element of the argument list shows that
  // nothing split or quoted it. The upper-case HTTPS link shows that the scheme's case does not
  // matter.
  const std::string tricky = "https://example.org/p?q='a';rm${IFS}-rf$(id)&x=\"1\"|true";
  for (const std::string& url :
       {std::string("http://example.org"), std::string("HTTPS://example.org/x"), tricky}) {
    EXPECT_TRUE(Application::OpenURL(url)) << url;
  }
  ASSERT_EQ(launched_.size(), 3u);
  EXPECT_EQ(launched_[2], (std::vector<std::string>{"xdg-open", tricky}));
}

TEST_F(ApplicationOpenURLTest, ReportsALauncherThatFails) {
  // Replaces the recorder from SetUp. The text put in error must come out at the end of the log
  // line, after the name of the program.
  Application::SetLauncherForTest([](const std::vector<std::string>&, std::string& error) {
    error = "not installed";
    return false;
  });
  Log::Capture log;
  EXPECT_FALSE(Application::OpenURL("https://example.org"));
  EXPECT_TRUE(log.ContainsError("cannot open https://example.org in the browser: xdg-open: not installed"));
}

// The real launcher, with a stand-in xdg-open first in PATH that reports its arguments.
class ApplicationSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be found. The
    // script written below therefore names its shell by full path.
    setenv("PATH", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldPath_)
      setenv("PATH", oldPath_->c_str(), 1);
    else
      unsetenv("PATH");
  }

  TempDir dir_;
  // Empty when PATH was not set at all, which TearDown must restore by unsetting it, not by
  // setting an empty value.
  std::optional<std::string> oldPath_;
};

TEST_F(ApplicationSpawnTest, StartsXdgOpenWithTheLinkAlone) {
  const std::filesystem::path fifo = dir_ / "report";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    // The inner block closes the stream, so the whole script is on disk before it is started.
    std::ofstream script(dir_ / "xdg-open");
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << fifo.string() << "'\n";
  }
  chmod((dir_ / "xdg-open").c_str(), 0700);
  // Without O_NONBLOCK this open would wait for a writer, and the script that writes is only
  // started further down. Having the reader open first also lets the script open its end at once.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const std::string url = "https://example.org/?q='a b';$(touch pwned)";
  const std::string encoded = "https://example.org/?q='a%20b';$(touch%20pwned)";
  ASSERT_TRUE(Application::OpenURL(encoded)) << url;

  // Waits for the stand-in to write (it runs detached); a generous bound instead of a hang.
  std::string got;
  char buffer[512];
  for (;;) {
    pollfd ready{reader, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) break;
    const ssize_t n = read(reader, buffer, sizeof buffer);
    // Zero means that the script has closed its end, the normal way out. After a timeout got stays
    // incomplete and the comparison below fails.
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  close(reader);
  EXPECT_EQ(got, "1|" + encoded);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

// No script is written here, so the folder in PATH is empty. The system's "No such file" text must
// still get back to the caller, although the opener would run detached.
TEST_F(ApplicationSpawnTest, ReportsAMissingOpener) {
  Log::Capture log;
  EXPECT_FALSE(Application::OpenURL("https://example.org"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("No such file"), std::string::npos) << log.Lines()[0].text;
}

TEST(ApplicationSleepTimeout, IsStoredWithoutSdlAndAppliedWithIt) {
  // The first half needs video to be down; a test that left it running in this process would make
  // this one fail here.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  Application::SetSleepTimeout(120);
  EXPECT_EQ(Application::SleepTimeout(), 120);

  // The final 0 keeps a driver that the environment has already chosen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Application::SetSleepTimeout(0);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  Application::SetSleepTimeout(120);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  Application::SetSleepTimeout(-1);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  Application::SetSleepTimeout(120);
  // Turns the screen saver on behind Application's back, so only the stored 120 can turn it off
  // again.
  SDL_EnableScreenSaver();
  Application::ApplySleepTimeout();  // what the windowed driver does after its own SDL_Init
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Application::SetSleepTimeout(0);
}

}  // namespace
}  // namespace engine
