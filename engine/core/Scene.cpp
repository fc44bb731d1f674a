/*
 * Builds scenes from registered builder functions and keeps the loaded scenes, the active one and
 * the waiting requests in one shared state. LoadScene builds at once, while additive loads and
 * unloads only queue an index until FinishLoads or FinishUnloads works through the queue. Both
 * kinds of load go through Build, which runs the builder with the lifecycle held and then wakes
 * the roots.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Entry {
  std::string name;
  SceneManager::Builder builder;
};

struct SceneState {
  std::map<int, Entry> registry;
  // Held by pointer, so a Scene* stays valid when another load grows the vector.
  std::vector<std::unique_ptr<Scene>> loaded;
  std::vector<int> pendingLoads;
  std::vector<int> pendingUnloads;
  Scene* active = nullptr;
};

SceneState& State() {
  static SceneState s;
  return s;
}

}  // namespace

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  GameObject::ForEach([&](GameObject& o) {
    if (o.scene() == this && !o.transform().parent()) roots.push_back(&o);
  });
  // Fixes the order in which Build wakes roots and FinishUnloads destroys them, whatever order
  // ForEach visits.
  std::sort(roots.begin(), roots.end(),
            [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
  return roots;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  State().registry[buildIndex] = {std::move(name), std::move(builder)};
}

Scene* SceneManager::Build(int buildIndex) {
  SceneState& s = State();
  auto it = s.registry.find(buildIndex);
  if (it == s.registry.end()) {
    Log::Error("No scene is registered under build index " + std::to_string(buildIndex));
    return nullptr;
  }
  s.loaded.push_back(std::make_unique<Scene>(buildIndex, it->second.name));
  Scene* scene = s.loaded.back().get();
  Scene* previousActive = s.active;
  s.active = scene;  // objects created by the builder land in this scene
  {
    GameObject::LifecycleHold hold;
    it->second.builder(*scene);
  }
  // Until this is set, GetSceneByBuildIndex and LoadedBuildIndices pass over the scene; set before
  // the waking below, it lets waking objects find their scene.
  scene->loaded_ = true;
  s.active = previousActive ? previousActive : scene;
  // The scene's objects wake only once all of them exist.
  for (GameObject* root : scene->RootObjects()) root->RefreshLifecycleTree();
  return scene;
}

Scene* SceneManager::LoadScene(int buildIndex) {
  Scene* scene = Build(buildIndex);
  // Scenes loaded earlier stay loaded; only the active one changes, and not even that when the
  // index is unregistered.
  if (scene) State().active = scene;
  return scene;
}

void SceneManager::LoadSceneAdditive(int buildIndex) {
  State().pendingLoads.push_back(buildIndex);
  loadsPending_ = true;
}

void SceneManager::UnloadSceneAsync(int buildIndex) {
  SceneState& s = State();
  for (auto& scene : s.loaded) {
    // One call marks one scene: with index 3 loaded twice, a second call marks the other copy. A
    // marked scene stays loaded until FinishUnloads.
    if (scene->buildIndex_ == buildIndex && !scene->unloadPending_) {
      scene->unloadPending_ = true;
      s.pendingUnloads.push_back(buildIndex);
      unloadsPending_ = true;
      return;
    }
  }
  // A load still in flight is dropped instead.
  auto& p = s.pendingLoads;
  auto it = std::find(p.begin(), p.end(), buildIndex);
  if (it != p.end()) p.erase(it);
  loadsPending_ = !p.empty();
}

Scene* SceneManager::ActiveScene() {
  return State().active;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (auto& scene : State().loaded) {
    if (scene->buildIndex_ == buildIndex && scene->loaded_) return scene.get();
  }
  return nullptr;
}

std::vector<int> SceneManager::LoadedBuildIndices() {
  std::vector<int> out;
  for (auto& scene : State().loaded) {
    if (scene->loaded_) out.push_back(scene->buildIndex_);
  }
  return out;
}

bool SceneManager::IsLoadPending(int buildIndex) {
  const auto& p = State().pendingLoads;
  return std::find(p.begin(), p.end(), buildIndex) != p.end();
}

void SceneManager::FinishLoads() {
  SceneState& s = State();
  std::vector<int> loads;
  // Swapped out first, because a builder may append to pendingLoads during the loop; indices in
  // this batch no longer count as pending.
  loads.swap(s.pendingLoads);
  loadsPending_ = false;  // a build that loads another leaves it for the next frame
  for (int index : loads) Build(index);
}

void SceneManager::FinishUnloads() {
  SceneState& s = State();
  std::vector<int> unloads;
  unloads.swap(s.pendingUnloads);
  unloadsPending_ = false;
  for (int index : unloads) {
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(),
                           [&](const auto& sc) { return sc->buildIndex_ == index && sc->unloadPending_; });
    if (it == s.loaded.end()) continue;
    Scene* scene = it->get();
    for (GameObject* root : scene->RootObjects()) GameObject::DestroyImmediate(root);
    // The front may be the departing scene itself. With A and B loaded and A active, this picks A
    // again, the check after the erase clears it, and the last line picks B.
    if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    s.loaded.erase(it);
    if (s.active == scene) s.active = nullptr;
    if (!s.active && !s.loaded.empty()) s.active = s.loaded.front().get();
  }
}

// The registry survives, so registered scenes can be loaded again.
void SceneManager::Reset() {
  SceneState& s = State();
  s.loaded.clear();
  s.pendingLoads.clear();
  s.pendingUnloads.clear();
  loadsPending_ = unloadsPending_ = false;
  s.active = nullptr;
}

}  // namespace engine
