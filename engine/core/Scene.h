#pragma once
// Scenes by build index. A scene is built by a registered function (the work a scene editor would do).
// An additive load is ready on a later frame; an unload destroys the scene's objects at the end of
// the frame in which it was asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  // Root objects of this scene, in creation order.
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class SceneManager;
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  bool unloadPending_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(int buildIndex, std::string name, Builder builder);
  // Builds the scene now (the first scene of the game); it becomes the active scene.
  static Scene* LoadScene(int buildIndex);
  // Starts an additive load; the scene's objects exist from the start of the next frame.
  static void LoadSceneAdditive(int buildIndex);
  // The scene's objects go at the end of this frame.
  static void UnloadSceneAsync(int buildIndex);

  static Scene* ActiveScene();
  static Scene* GetSceneByBuildIndex(int buildIndex);  // null unless loaded
  static std::vector<int> LoadedBuildIndices();
  static bool IsLoadPending(int buildIndex);

  // Frame loop use; a test and a return on the frames nothing is pending.
  static void CompleteLoads() {
    if (loadsPending_) FinishLoads();
  }
  static void CompleteUnloads() {
    if (unloadsPending_) FinishUnloads();
  }
  static void Reset();

 private:
  static Scene* Build(int buildIndex);
  static void FinishLoads();
  static void FinishUnloads();
  // Whether the pending loads and unloads are not empty, kept beside them.
  static inline bool loadsPending_ = false;
  static inline bool unloadsPending_ = false;
};

}  // namespace engine
