// The game as a player gets it: installed into a prefix of its own and started from another folder
// under a virtual display, and as a Debian package. These run as their own CTest entry (they install
// and package the build), which sets SPLITSHOT_PACKAGE_TESTS; elsewhere they are skipped.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Shell(const std::string& command) {
  return std::system(command.c_str());
}

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SPLITSHOT_PACKAGE_TESTS")) GTEST_SKIP() << "run by the installed_game CTest entry";
    dir_ = fs::temp_directory_path() / ("splitshot-installed-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(InstalledGame, RunFromAnotherFolderItShowsTheMenuWithItsArt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  const fs::path prefix = dir_ / "prefix";
  ASSERT_EQ(Shell(std::string(SPLITSHOT_CMAKE) + " --install " + SPLITSHOT_BUILD_DIR + " --prefix " +
                  prefix.string() + " > " + (dir_ / "install.log").string() + " 2>&1"),
            0)
      << Slurp(dir_ / "install.log");
  for (const char* file :
       {"bin/splitshot", "share/splitshot/ui/logo.svg", "share/applications/splitshot.desktop",
        "share/icons/hicolor/48x48/apps/splitshot.png", "share/metainfo/splitshot.metainfo.xml"}) {
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  }

  const fs::path script = dir_ / "menu.txt", data = dir_ / "data";
  // Past the loading overlay that dims the menu for its first two seconds of game time. A slow machine
  // runs game time behind the clock (long frames are capped), so later pictures are taken as well.
  const std::vector<fs::path> shots = {dir_ / "menu1.png", dir_ / "menu2.png", dir_ / "menu3.png"};
  std::ofstream(script) << "wait 2.5\nscreenshot " << shots[0].string() << "\nwait 3\nscreenshot "
                        << shots[1].string() << "\nwait 6\nscreenshot " << shots[2].string() << "\nquit\n";
  // From the root folder, with no variable pointing at the art: the binary finds it itself.
  const std::string command =
      "cd / && env -u SPLITSHOT_ASSETS ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
      (prefix / "bin" / "splitshot").string() + " --windowed --verbose --data-dir " + data.string() +
      " --script " + script.string() + " > " + (dir_ / "run.log").string() + " 2>&1";
  ASSERT_EQ(Shell(command), 0) << Slurp(dir_ / "run.log");
  EXPECT_NE(Slurp(data / "splitshot.log").find("assets from " + (prefix / "share" / "splitshot").string()),
            std::string::npos)
      << Slurp(data / "splitshot.log");

  // The first picture that shows the menu's buttons must show no missing art either.
  bool menuShown = false;
  for (const fs::path& shot : shots) {
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    long magenta = 0, gold = 0;
    const long pixels = static_cast<long>(image->w) * image->h;
    for (int y = 0; y < image->h; ++y) {
      const auto* row = static_cast<const Uint8*>(image->pixels) + static_cast<long>(y) * image->pitch;
      for (int x = 0; x < image->w; ++x) {
        const Uint8 r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
        if (r > 200 && g < 60 && b > 200) ++magenta;          // the missing-art placeholder
        if (r > 220 && g > 150 && g < 230 && b < 90) ++gold;  // the menu's yellow buttons
      }
    }
    SDL_FreeSurface(image);
    EXPECT_LT(magenta, pixels / 200) << "art is missing in " << shot;
    if (gold > pixels / 100) {
      menuShown = true;
      break;
    }
  }
  EXPECT_TRUE(menuShown) << "no menu buttons drawn";
}

TEST_F(InstalledGame, TheDebianPackageHoldsTheGameAndNamesItsLibraries) {
  const fs::path out = dir_ / "deb";
  ASSERT_EQ(Shell("cd " + std::string(SPLITSHOT_BUILD_DIR) + " && " + SPLITSHOT_CPACK + " -G DEB -B " +
                  out.string() + " > " + (dir_ / "cpack.log").string() + " 2>&1"),
            0)
      << Slurp(dir_ / "cpack.log");
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out)) {
    if (e.path().extension() == ".deb") deb = e.path();
  }
  ASSERT_FALSE(deb.empty()) << Slurp(dir_ / "cpack.log");
  ASSERT_EQ(Shell("dpkg-deb -c " + deb.string() + " > " + (dir_ / "list").string()), 0);
  const std::string list = Slurp(dir_ / "list");
  for (const char* file :
       {"./usr/bin/splitshot", "./usr/share/splitshot/ui/logo.svg", "./usr/share/splitshot/balls/xl.svg",
        "./usr/share/applications/splitshot.desktop", "./usr/share/icons/hicolor/16x16/apps/splitshot.png",
        "./usr/share/icons/hicolor/256x256/apps/splitshot.png",
        "./usr/share/metainfo/splitshot.metainfo.xml"}) {
    EXPECT_NE(list.find(file), std::string::npos) << file << " not in\n" << list;
  }
  ASSERT_EQ(Shell("dpkg-deb -f " + deb.string() + " Depends > " + (dir_ / "depends").string()), 0);
  const std::string depends = Slurp(dir_ / "depends");
  for (const char* library : {"libsdl2-2.0-0", "libsdl2-image", "libsdl2-mixer", "libsdl2-ttf", "libbox2d",
                              "libsqlite3", "fonts-dejavu-core"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " not in " << depends;
  }
}

}  // namespace
