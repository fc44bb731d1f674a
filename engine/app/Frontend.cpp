/*
 * Default route for scripted input and UI lookups: events go straight into Input, lookups to
 * helpers shared with the headless frontend, unless a subclass overrides them.
 */
#include "engine/app/Frontend.h"

#include "engine/app/HeadlessFrontend.h"
#include "engine/input/Input.h"

namespace engine {

void Frontend::InjectKey(int key, bool down) {
  Input::InjectKey(static_cast<Key>(key), down);
}
void Frontend::InjectPointer(Vec2 canvas, bool down) {
  Input::InjectPointer(canvas, down);
}
std::optional<Vec2> Frontend::CentreOf(const GameObject& object) {
  return UiCentreOf(object);
}
void Frontend::DumpUi(nlohmann::ordered_json& ui) {
  DumpNamedUi(ui);
}

}  // namespace engine
