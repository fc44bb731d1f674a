// The scenery of both worlds as world sprites: a sky that fills the field and four layers, 28.8 x
// 10.8 units each, that the player's walking scrolls. The town is shown first.
#include <string>

#include "Scripts/Controllers/UIController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/MenuSceneParts.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using engine::Ref;

constexpr int kSkyOrder = -100;
constexpr int kFirstLayerOrder = -90;  // then -80, -70, -60 towards the front
constexpr engine::Vec2 kSkySize{19.2f, 10.8f};
constexpr engine::Vec2 kLayerSize{28.8f, 10.8f};

// The world's root, and its four layers in `layers`.
GameObject* BuildWorld(const std::string& name, const std::string& folder,
                       std::vector<Ref<GameObject>>& layers) {
  GameObject* world = GameObject::Create(name);
  GameObject* sky = GameObject::Create(name + "Sky", &world->transform());
  sky->AddComponent<engine::SpriteRenderer>("worlds/" + folder + "/sky.svg", kSkySize)
      .SetSortingOrder(kSkyOrder);
  layers.clear();
  for (int i = 0; i < 4; ++i) {
    const std::string index = std::to_string(i);
    GameObject* layer = GameObject::Create(name + "Layer" + index, &world->transform());
    layer->AddComponent<engine::SpriteRenderer>("worlds/" + folder + "/layer" + index + ".svg", kLayerSize)
        .SetSortingOrder(kFirstLayerOrder + 10 * i);
    layers.emplace_back(layer);
  }
  return world;
}

}  // namespace

void BuildScenery(UIController& ui, InGameDialogModel& hud) {
  GameObject* town = BuildWorld("TownWorld", "town", hud.Environment);
  GameObject* snow = BuildWorld("SnowWorld", "snow", hud.Environment2);
  snow->SetActive(false);
  ui.Environments = {town, snow};
}

}  // namespace menu_scene
