#pragma once
// The menu scene (build index 0): every menu-scene manager on an object named after its class,
// the revive dialog and the in-level HUD's objects.
namespace engine {
class Scene;
}

constexpr int kMenuSceneIndex = 0;
constexpr const char* kMenuSceneName = "Menu";

void BuildMenuScene(engine::Scene& scene);
