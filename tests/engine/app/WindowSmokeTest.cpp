// Runs with SDL's dummy video driver in the plain test run, and under a virtual X display
// (xvfb-run, SDL_VIDEODRIVER=x11) as its own CTest entry.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/EngineReset.h"
#include "engine/app/WindowFrontend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/input/Key.h"
#include "engine/platform/DataPaths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace fs = std::filesystem;

namespace {
// Runs one turn of the main loop in order: events, a fixed 1/60 s engine step, then drawing. A
// failed ASSERT_TRUE returns from this helper only, skipping the step and the drawing, and the
// calling test goes on.
void Frame(engine::WindowFrontend& f) {
  ASSERT_TRUE(f.PumpEvents());
  engine::Runtime::Frame(1.0 / 60);
  f.Present();
}
}  // namespace

TEST(WindowSmokeTest, StartsResizesTogglesFullscreenAndSavesAScreenshot) {
  // The process id keeps test processes running side by side out of each other's folder. It is
  // emptied first because a leftover screenshot would upset the count below.
  const fs::path dir = fs::temp_directory_path() / ("splitshot-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  engine::DataPaths::SetOverride(dir);
  // Declared outside the inner block, so it still records while the front end is being destroyed.
  engine::Log::Capture cap;
  {
    engine::ResetEngine();
    auto f = engine::WindowFrontend::Open(engine::Options{});
    ASSERT_TRUE(f) << "no window";
    for (int i = 0; i < 3; ++i) Frame(*f);

    SDL_SetWindowSize(f->renderer().window()->sdl(), 900, 700);
    for (int i = 0; i < 5; ++i) Frame(*f);
    const engine::Viewport& v = engine::Viewport::Current();
    EXPECT_EQ(v.windowWidth, f->renderer().outputWidth());
    EXPECT_NEAR(v.fieldW / v.fieldH, 16.0f / 9.0f, 0.01f) << "the field stays 16:9";
    EXPECT_LE(v.fieldW, static_cast<float>(v.windowWidth) + 0.5f);

    // Press and release each get a frame of their own, so the key is down for one whole frame.
    f->InjectKey(static_cast<int>(engine::Key::F11), true);
    Frame(*f);
    f->InjectKey(static_cast<int>(engine::Key::F11), false);
    Frame(*f);
    EXPECT_TRUE(f->renderer().window()->fullscreen());

    f->InjectKey(static_cast<int>(engine::Key::F12), true);
    Frame(*f);
    f->InjectKey(static_cast<int>(engine::Key::F12), false);
    Frame(*f);
    engine::ResetEngine();
  }
  int pngs = 0;
  // directory_iterator throws on a missing folder; skipping it leaves the count at 0, which fails
  // the check below.
  if (fs::exists(dir / "screenshots")) {
    for (const auto& e : fs::directory_iterator(dir / "screenshots")) pngs += e.path().extension() == ".png";
  }
  EXPECT_EQ(pngs, 1);
  for (const engine::LogLine& line : cap.Lines()) {
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
  engine::DataPaths::ClearOverride();
  fs::remove_all(dir);
}
