/*
 * Ends each frame by having Input clear its per-frame flags.
 */
#include "engine/input/InputSubsystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSubsystem::AfterFrame() {
  Input::ClearFrameFlags();
}

}  // namespace engine
