/*
 * Runs the engine without a window: construction starts the services and then an offscreen
 * renderer, and destruction undoes both in reverse. The start, stop and UI helpers are free
 * functions, so they need no frontend object.
 */
#include "engine/app/HeadlessFrontend.h"

#include "engine/audio/AlsaMessages.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

void StartEngineServices(bool headless) {
  Physics2D::Install();
  Input::Install();
  UISystem::Install();
  if (!headless) RouteAlsaMessagesToLog();
  Audio::Init(headless);
}

void StopEngineServices() {
  Audio::Shutdown();
  UISystem::Uninstall();
  Input::Uninstall();
  Physics2D::Uninstall();
}

void DumpNamedUi(nlohmann::ordered_json& ui) {
  GameObject::ForEach([&](GameObject& o) {
    // The first object of a name wins: a second one, or a key the caller already put in ui, leaves
    // the existing entry untouched.
    if (!o.GetComponent<UIRect>() || o.name().empty() || ui.contains(o.name())) return;
    nlohmann::ordered_json entry;
    entry["active"] = o.activeInHierarchy();
    if (const Text* t = o.GetComponent<Text>()) entry["text"] = t->text();
    if (const Button* b = o.GetComponent<Button>()) entry["interactable"] = b->interactable();
    ui[o.name()] = std::move(entry);
  });
}

std::optional<Vec2> UiCentreOf(const GameObject& object) {
  if (!object.GetComponent<UIRect>()) return std::nullopt;
  return UISystem::CentreOf(object);
}

HeadlessFrontend::HeadlessFrontend() {
  StartEngineServices(true);
  RendererOptions options;
  options.headless = true;
  renderer_ = Renderer::Create(options);
}
HeadlessFrontend::~HeadlessFrontend() {
  // Reset by hand because a member would otherwise be destroyed only after this body, when the
  // services are already stopped.
  renderer_.reset();
  StopEngineServices();
}

void HeadlessFrontend::Present() {
  // There is no picture to show, but audio still advances by the same fixed step that FrameSeconds
  // reports.
  Audio::Update(1.0 / 60.0);
}

bool HeadlessFrontend::Screenshot(const std::string& file) {
  return renderer_ && renderer_->Screenshot(file);
}

}  // namespace engine
