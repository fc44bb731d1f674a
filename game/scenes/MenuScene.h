#pragma once
// The menu scene (build index 0): every menu-scene manager on an object named after its class, the
// camera, the scenery of both worlds, the menu panels, the in-level HUD, the revive dialog and the
// coin frame. It lives for the whole run; levels load on top of it.
namespace engine {
class Scene;
}

constexpr int kMenuSceneIndex = 0;
constexpr const char* kMenuSceneName = "Menu";

void BuildMenuScene(engine::Scene& scene);
