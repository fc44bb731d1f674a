/*
 * Checks how the window's place, size and fullscreen state are kept between runs. The first tests
 * cover the text form and the file without opening a window. The last one opens three frontends in
 * turn on an X display, each finding what the one before saved in the same data folder, so the
 * order of its blocks matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/EngineReset.h"
#include "engine/app/WindowFrontend.h"
#include "engine/app/WindowGeometry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Key.h"
#include "engine/platform/DataPaths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowManager.h"

namespace fs = std::filesystem;

namespace {

using engine::WindowGeometry;

TEST(WindowGeometryFile, RoundTripsAndRefusesWhatIsNotOurs) {
  // A negative x is valid, as for a window partly off the display's left edge.
  const WindowGeometry g{-40, 25, 900, 500, true};
  EXPECT_EQ(WindowGeometry::Parse(g.Format()), g);
  // Besides broken or incomplete text, this refuses a width that is too small or too large, a
  // number in place of true or false, and a fractional position.
  for (const char* bad :
       {"", "[]", "{\"x\":0}", "{\"x\":0,\"y\":0,\"width\":100,\"height\":500,\"fullscreen\":false}",
        "{\"x\":0,\"y\":0,\"width\":900,\"height\":500,\"fullscreen\":1}",
        "{\"x\":0.5,\"y\":0,\"width\":900,\"height\":500,\"fullscreen\":false}",
        "{\"x\":0,\"y\":0,\"width\":99999,\"height\":500,\"fullscreen\":false}"}) {
    EXPECT_FALSE(WindowGeometry::Parse(bad).has_value()) << bad;
  }
}

TEST(WindowGeometryFile, IsSavedOwnerOnlyAndAMissingFileIsNoGeometry) {
  const fs::path dir = fs::temp_directory_path() / ("splitshot-geometry-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_FALSE(WindowGeometry::Load(dir).has_value());
  const WindowGeometry g{10, 20, 1024, 576, false};
  ASSERT_TRUE(g.Save(dir));
  EXPECT_EQ(WindowGeometry::Load(dir), g);
  struct stat info {};
  ASSERT_EQ(stat((dir / WindowGeometry::kFileName).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  fs::remove_all(dir);
}

// Returns void because ASSERT_TRUE needs it. A failed assert leaves only this helper, and the
// calling test goes on.
void Frames(engine::WindowFrontend& f, int n) {
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(f.PumpEvents());
    engine::Runtime::Frame(1.0 / 60);
    f.Present();
  }
}

// The reference is good only while the frontend lives, and the renderer must have a window.
engine::Window& WindowOf(engine::WindowFrontend& f) {
  return *f.renderer().window();
}

// Under a virtual X display without a window manager (its own CTest entry); skipped elsewhere.
TEST(WindowGeometryUnderX11, TheWindowComesBackWhereItWasAndFullscreenCoversTheDisplay) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !driver) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    driver = SDL_GetCurrentVideoDriver();
  }
  // Compared before the subsystem is closed, while the driver name still belongs to a running SDL.
  const bool x11 = driver && std::strcmp(driver, "x11") == 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!x11) GTEST_SKIP() << "needs an X display";

  const fs::path dir =
      fs::temp_directory_path() / ("splitshot-window-geometry-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Set before any frontend opens, so that geometry is read from and saved to the scratch folder.
  engine::DataPaths::SetOverride(dir);
  engine::ResetEngine();
  engine::Log::Capture log;
  // Joins the captured log lines, to explain a frontend that failed to open.
  const auto said = [&log] {
    std::string lines;
    for (const auto& l : log.Lines()) lines += l.text + "\n";
    return lines;
  };
  {
    auto f = engine::WindowFrontend::Open(engine::Options{});
    ASSERT_TRUE(f) << said();
    EXPECT_FALSE(engine::HasWindowManager(WindowOf(*f).sdl())) << "a bare X server";
    SDL_SetWindowSize(WindowOf(*f).sdl(), 900, 500);
    SDL_SetWindowPosition(WindowOf(*f).sdl(), 100, 80);
    // Gives the X server's answers to the resize and move time to arrive.
    Frames(*f, 10);
  }
  // Read only after the block has destroyed the frontend.
  EXPECT_EQ(WindowGeometry::Load(dir), (WindowGeometry{100, 80, 900, 500, false}));
  {
    auto f = engine::WindowFrontend::Open(engine::Options{});
    ASSERT_TRUE(f) << said();
    Frames(*f, 5);
    const auto g = WindowOf(*f).windowedGeometry();
    EXPECT_EQ(g.width, 900);
    EXPECT_EQ(g.height, 500);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 80);
    // Press and release are a frame apart, so that the key is seen going down before it comes up.
    f->InjectKey(static_cast<int>(engine::Key::F11), true);
    Frames(*f, 1);
    f->InjectKey(static_cast<int>(engine::Key::F11), false);
    Frames(*f, 10);
    ASSERT_TRUE(WindowOf(*f).fullscreen());
    SDL_Rect display{};
    SDL_GetDisplayBounds(0, &display);
    int w = 0, h = 0;
    SDL_GetWindowSize(WindowOf(*f).sdl(), &w, &h);
    EXPECT_EQ(w, display.w) << "fullscreen at the display's resolution, with nobody to resize the window";
    EXPECT_EQ(h, display.h);
    EXPECT_EQ(f->renderer().outputWidth(), display.w);
  }
  EXPECT_EQ(WindowGeometry::Load(dir), (WindowGeometry{100, 80, 900, 500, true}))
      << "the windowed place is kept";
  {
    // The file now says fullscreen. The option overrides that alone; the width of 900 still comes
    // from the file.
    engine::Options windowed;
    windowed.windowed = true;
    auto f = engine::WindowFrontend::Open(windowed);
    ASSERT_TRUE(f) << said();
    Frames(*f, 5);
    EXPECT_FALSE(WindowOf(*f).fullscreen()) << "--windowed wins over the remembered fullscreen";
    EXPECT_EQ(WindowOf(*f).windowedGeometry().width, 900);
  }
  engine::ResetEngine();
  engine::DataPaths::ClearOverride();
  fs::remove_all(dir);
}

}  // namespace
