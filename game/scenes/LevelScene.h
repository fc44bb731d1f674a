#pragma once
// The level scene (build index 1), loaded on top of the menu for each level or duel.
namespace engine {
class Scene;
}

constexpr int kLevelSceneIndex = 1;
constexpr const char* kLevelSceneName = "Level";

void BuildLevelScene(engine::Scene& scene);
