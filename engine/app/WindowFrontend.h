#pragma once
// The frontend with a window: SDL events in, the renderer's pictures out, real frame times.
#include <cstdint>
#include <memory>

#include "engine/app/Frontend.h"
#include "engine/render/Window.h"

namespace engine {

class Renderer;

class WindowFrontend : public Frontend {
 public:
  // Null when the window cannot be opened.
  static std::unique_ptr<WindowFrontend> Open(const Options& options);
  ~WindowFrontend() override;

  bool PumpEvents() override;
  void Present() override;
  double FrameSeconds() override;
  bool Screenshot(const std::string& file) override;

  Renderer& renderer() const { return *renderer_; }

 private:
  WindowFrontend() = default;
  void UpdateMouseScale();
  void SaveScreenshotToDataFolder();
  // The last size and place the window had while it was a plain window, for the next start.
  void TrackWindowedGeometry();
  void RememberGeometry();
  void StartGamepads();

  std::unique_ptr<Renderer> renderer_;
  bool gamepadsStarted_ = false;
  std::uint64_t lastCounter_ = 0;
  double lastFrame_ = 0;
  Window::Geometry windowed_{};
};

}  // namespace engine
