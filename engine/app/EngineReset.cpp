#include "engine/app/EngineReset.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Viewport.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/replay/Recorder.h"
#include "engine/ui/UISystem.h"

namespace engine {

void ResetEngine() {
  // Objects go first: their OnDestroy may still call into any subsystem below, and whatever it
  // leaves there is then cleared too. The runtime also drops delayed calls, coroutines and scenes,
  // and puts time (and its scale) back to zero and one.
  Runtime::Reset();
  // With no collider left the world is rebuilt empty: bodies, contacts, queued events, every layer
  // pair colliding again, gravity as at start.
  Physics2D::Reset();
  // Nothing held (keys, pointer, fingers, gamepads), axes on their default keys, window in front.
  Input::Reset();
  // The camera back on the middle of the field; the window's size and letterbox stay.
  Viewport::Current().cameraCenter = Viewport{}.cameraCenter;
  // No press, no focus, navigation back on.
  UISystem::Reset();
  // Sound held by a full-window advert plays again.
  Audio::Reset();
  // A quit asked for by the last run does not end the next one; the screen may sleep again.
  Application::Reset();
  // Whatever covered the world went with its objects.
  Renderer::SetWorldCovered(false);
  // No run being recorded and nothing listening to input; a half-made recording is dropped.
  Recorder::Get().SetEnabled(false);
}

}  // namespace engine
