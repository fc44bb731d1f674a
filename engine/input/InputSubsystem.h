#pragma once
// Ends input's frame: went-down and went-up flags live from the events before Runtime::Frame to the
// end of that frame. Registered by Input::Install().
#include "engine/core/Runtime.h"

namespace engine {

class InputSubsystem : public Subsystem {
 public:
  void AfterFrame() override;
};

}  // namespace engine
