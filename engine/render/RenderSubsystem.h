#pragma once
// The renderer's part of the frame: after LateUpdate, draw the frame and show it.
#include "engine/core/Runtime.h"

namespace engine {

class Renderer;

class RenderSubsystem : public Subsystem {
 public:
  explicit RenderSubsystem(Renderer& renderer) : renderer_(renderer) {}
  void EndFrame() override;

 private:
  Renderer& renderer_;
};

}  // namespace engine
