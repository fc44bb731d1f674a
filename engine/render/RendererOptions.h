#pragma once
#include <optional>
#include <string>

namespace engine {

struct RendererOptions {
  bool headless = false;    // no window; pictures only on Screenshot, offscreen
  bool fullscreen = false;  // desktop fullscreen
  int width = 0;            // 0: 1280 x 720 for a window, 1920 x 1080 headless
  int height = 0;
  std::optional<int> x{}, y{};  // a window's remembered place; centred when unset or off every display
  std::string title = "Splitshot";
};

}  // namespace engine
