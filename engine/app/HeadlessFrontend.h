#pragma once
// The frontend without a window: input comes only from injection, frames are fixed at 1/60 s.
#include <memory>

#include "engine/app/Frontend.h"

namespace engine {

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend();
  ~HeadlessFrontend() override;

  bool PumpEvents() override { return true; }
  void Present() override;
  double FrameSeconds() override { return 1.0 / 60.0; }
  bool Screenshot(const std::string& file) override;

 private:
  std::unique_ptr<class Renderer> renderer_;
};

// The engine services both frontends start and stop.
void StartEngineServices(bool headless);
void StopEngineServices();
void DumpNamedUi(nlohmann::ordered_json& ui);
std::optional<Vec2> UiCentreOf(const GameObject& object);

}  // namespace engine
