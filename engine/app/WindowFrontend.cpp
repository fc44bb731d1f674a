#include "engine/app/WindowFrontend.h"

#include <SDL.h>

#include <string>

#include "engine/app/HeadlessFrontend.h"
#include "engine/app/WindowGeometry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/SettingsFile.h"
#include "engine/platform/StartupTimeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

std::unique_ptr<Frontend> Frontend::Create(const Options& options) {
  if (options.headless) return std::make_unique<HeadlessFrontend>();
  return WindowFrontend::Open(options);
}

namespace {

// With no display SDL falls back to a driver that draws nowhere; a window nobody can see would run
// for ever. Those drivers are fine only when asked for by name (SDL_VIDEODRIVER, as tests do).
bool OnARealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  Log::Debug("video driver: " + name);
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && name == asked) return true;
  Log::Error(
      "There is no display to show the window on (DISPLAY and WAYLAND_DISPLAY name none that "
      "can be reached); run it from a desktop session, or add --headless to play without a window");
  return false;
}

}  // namespace

std::unique_ptr<WindowFrontend> WindowFrontend::Open(const Options& options) {
  std::unique_ptr<WindowFrontend> f(new WindowFrontend());
  RendererOptions ro;
  const std::optional<WindowGeometry> saved = WindowGeometry::Load(DataPaths::DataDir());
  if (saved) {
    ro.width = saved->width;
    ro.height = saved->height;
    ro.x = saved->x;
    ro.y = saved->y;
  }
  ro.fullscreen = options.fullscreen || (!options.windowed && saved && saved->fullscreen);
  f->renderer_ = Renderer::Create(ro);
  if (!f->renderer_) return nullptr;
  f->windowed_ = f->renderer_->window()->windowedGeometry();
  if (saved) {
    // Opened fullscreen, the window manager reports the desktop's size: the place to go back to is
    // the remembered one.
    f->windowed_ = {saved->x, saved->y, saved->width, saved->height};
    if (!ro.fullscreen) f->windowed_ = f->renderer_->window()->windowedGeometry();
  }
  if (!OnARealDisplay()) return nullptr;
  StartEngineServices(false);
  StartupTimeline::Mark("engine services started");
  Application::ApplySleepTimeout();
  f->UpdateMouseScale();
  f->lastCounter_ = SDL_GetPerformanceCounter();
  return f;
}

WindowFrontend::~WindowFrontend() {
  RememberGeometry();
  StopEngineServices();
  renderer_.reset();
}

void WindowFrontend::UpdateMouseScale() {
  const Vec2 points = renderer_->window()->pointSize();
  if (points.x > 0 && points.y > 0) {
    Input::SetMouseScale(static_cast<float>(renderer_->outputWidth()) / points.x,
                         static_cast<float>(renderer_->outputHeight()) / points.y);
  }
}

void WindowFrontend::TrackWindowedGeometry() {
  const Window& window = *renderer_->window();
  if (window.fullscreen() ||
      (SDL_GetWindowFlags(window.sdl()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
    return;
  windowed_ = window.windowedGeometry();
}

void WindowFrontend::RememberGeometry() {
  if (!renderer_ || !renderer_->window()) return;
  std::error_code ec;
  const auto dir = DataPaths::DataDir();
  if (!std::filesystem::is_directory(dir, ec) || windowed_.width <= 0 || windowed_.height <= 0) return;
  WindowGeometry g;
  g.x = windowed_.x;
  g.y = windowed_.y;
  g.width = windowed_.width;
  g.height = windowed_.height;
  g.fullscreen = renderer_->window()->fullscreen();
  g.Save(dir);
}

void WindowFrontend::SaveScreenshotToDataFolder() {
  std::string stamp = Clock::Now().ToString();
  for (char& c : stamp) {
    if (c == ' ') c = '-';
    if (c == ':') c = '.';
  }
  const auto dir = DataPaths::DataDir() / "screenshots";
  const auto path = dir / ("splitshot-" + stamp + ".png");
  // Created owner-only first: the image library then writes into it and keeps its mode.
  std::string error;
  if (!DataPaths::CreatePrivateFolder(dir) || !SettingsFile::EnsureOwnerOnly(path, &error)) {
    Log::Error("cannot save a screenshot in " + dir.string() + (error.empty() ? "" : ": " + error));
    return;
  }
  if (renderer_->Screenshot(path.string())) Log::Info("Screenshot saved to " + path.string());
}

// After the first frame: looking for gamepads walks the system's input devices, and the menu's first
// frame reads none. Those already plugged in are announced as added, as if plugged in now.
void WindowFrontend::StartGamepads() {
  gamepadsStarted_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("Gamepads are not available: ") + SDL_GetError());
  }
}

bool WindowFrontend::PumpEvents() {
  if (!gamepadsStarted_) StartGamepads();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    renderer_->HandleEvent(e);
    if (e.type == SDL_WINDOWEVENT) {
      UpdateMouseScale();
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        TrackWindowedGeometry();
      }
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && (e.key.keysym.mod & KMOD_ALT) &&
        (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
      renderer_->ToggleFullscreen();
      UpdateMouseScale();
      continue;  // Alt+Enter is not also a press of Return
    }
    if (watcher_) watcher_(e);
    Input::HandleEvent(e);
  }
  // Read through Input so the keyboard and the automation script both reach them.
  if (Input::GetKeyDown(Key::F11)) {
    renderer_->ToggleFullscreen();
    UpdateMouseScale();
  }
  if (Input::GetKeyDown(Key::F12)) SaveScreenshotToDataFolder();
  return !Application::QuitRequested();
}

void WindowFrontend::Present() {
  // The renderer draws and presents at the end of each frame; sound keeps time here.
  Audio::Update(lastFrame_);
}

double WindowFrontend::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  lastFrame_ = seconds;
  return seconds;
}

bool WindowFrontend::Screenshot(const std::string& file) {
  return renderer_->Screenshot(file);
}

}  // namespace engine
